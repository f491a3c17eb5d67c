/*
 * Gathers the machine's ports, or those of a replacement source, and reduces them to sorted names
 * for display. PortasPresentes picks the source at each call; ListaPortas works only on the list
 * it is handed.
 */
#include "recorders/portas.h"

#include <QDir>
#include <QSerialPortInfo>
#include <algorithm>

namespace {
TFontePortas& Fonte()
{
    static TFontePortas fonte;
    return fonte;
}
} // namespace

QList<TPortaSistema> PortasDoSistema()
{
    QList<TPortaSistema> portas;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        portas.append({info.systemLocation(), TPortaSistema::Serial});
    const QDir dev(QStringLiteral("/dev"));
    // Device nodes are not regular files, so QDir::System is what lets them into the listing.
    const QStringList paralelas =
        dev.entryList({QStringLiteral("lp*"), QStringLiteral("parport*")}, QDir::System | QDir::Files, QDir::Name);
    for (const QString& nome : paralelas)
        portas.append({dev.filePath(nome), TPortaSistema::Paralela});
    return portas;
}

void AjustaFontePortas(TFontePortas fonte) { Fonte() = std::move(fonte); }

QList<TPortaSistema> PortasPresentes() { return Fonte() ? Fonte()() : PortasDoSistema(); }

QStringList ListaPortas(const QList<TPortaSistema>& portas, TEnumTipoPortas tipo, TEnumTipoLocalizacao localizacao)
{
    QStringList lista;
    for (const TPortaSistema& p : portas) {
        bool entra = false;
        // This choice overrides 'tipo': even tpNenhuma gives the serial ports here.
        if (localizacao == tpRegistro) {
            entra = p.tipo == TPortaSistema::Serial;
        } else {
            switch (tipo) {
            case tpSeriais: entra = p.tipo == TPortaSistema::Serial; break;
            case tpParalelas: entra = p.tipo == TPortaSistema::Paralela; break;
            case tpSeriaisParalelas: entra = p.tipo != TPortaSistema::Outra; break;
            case tpTodas: entra = true; break;
            case tpNenhuma: entra = false; break;
            }
        }
        // A port without a name or listed twice would show as a blank or repeated line.
        if (entra && !p.nome.isEmpty() && !lista.contains(p.nome))
            lista.append(p.nome);
    }
    // Text order puts "/dev/ttyS10" before "/dev/ttyS2".
    std::sort(lista.begin(), lista.end());
    return lista;
}
