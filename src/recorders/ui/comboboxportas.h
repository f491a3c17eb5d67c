#pragma once
// The drop-down list of the machine's communication ports (device names),
// sorted as text. Empty until one of its two properties is set.
#include "recorders/portas.h"

#include <QComboBox>

class TComboBoxPortas : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBoxPortas(QWidget* pai = nullptr);

    TEnumTipoPortas PegaTipoPortas() const { return m_tipoPortas; }
    // Sets the kind of ports and refills the list.
    void DeterminaPortas(TEnumTipoPortas tipo);
    TEnumTipoLocalizacao PegaTipoPesquisa() const { return m_tipoPesquisa; }
    // Sets where the ports are found and refills the list with the kind set.
    void AlteraTipoLocalizacao(TEnumTipoLocalizacao localizacao);

    // What a list of that kind and way lists now (nothing for no kind in
    // the system's list).
    static QStringList Portas(TEnumTipoPortas tipo, TEnumTipoLocalizacao localizacao);

private:
    void Preenche();

    TEnumTipoPortas m_tipoPortas = tpNenhuma;
    TEnumTipoLocalizacao m_tipoPesquisa = tpAPI;
};

// The settings dialog's four port lists ("Ambiente"): this drop-down with
// serial ports from the system's serial-port map, and the same list as the
// ports its model indexes. Called once at start, before the dialog exists.
void RegistraListasPortasAmbiente();
