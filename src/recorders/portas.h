#pragma once
// The machine's communication ports for the port lists of the settings:
// serial ports by their device names ("/dev/ttyUSB0", "/dev/rfcomm0"),
// parallel ports (/dev/lp*, /dev/parport*). The source is replaceable so
// the lists can be shown without real devices.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

enum TEnumTipoPortas { tpSeriais, tpParalelas, tpSeriaisParalelas, tpTodas, tpNenhuma };
// tpRegistro: the system's serial-port map (serial ports only, whatever the
// kind asked); tpAPI: every port the system lists, filtered by kind.
enum TEnumTipoLocalizacao { tpRegistro, tpAPI };

struct TPortaSistema {
    enum TTipo { Serial, Paralela, Outra };
    QString nome;
    TTipo tipo = Serial;
};

// The ports present, in the order the system gives them.
using TFontePortas = std::function<QList<TPortaSistema>()>;
// QSerialPortInfo's serial ports, then /dev/lp* and /dev/parport*.
QList<TPortaSistema> PortasDoSistema();
// The source the lists use; an empty one restores PortasDoSistema.
void AjustaFontePortas(TFontePortas fonte);
QList<TPortaSistema> PortasPresentes();

// The names a list shows, sorted as text.
QStringList ListaPortas(const QList<TPortaSistema>& portas, TEnumTipoPortas tipo, TEnumTipoLocalizacao localizacao);
