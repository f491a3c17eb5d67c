#include "recorders/ui/comboboxportas.h"

TComboBoxPortas::TComboBoxPortas(QWidget* pai) : QComboBox(pai)
{
    setEditable(false);
    // Device names are longer than the old "COMn": the list grows to fit them.
    setMinimumWidth(60);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

void TComboBoxPortas::DeterminaPortas(TEnumTipoPortas tipo)
{
    m_tipoPortas = tipo;
    Preenche();
}

void TComboBoxPortas::AlteraTipoLocalizacao(TEnumTipoLocalizacao localizacao)
{
    m_tipoPesquisa = localizacao;
    Preenche();
}

void TComboBoxPortas::Preenche()
{
    clear();
    if (m_tipoPesquisa == tpAPI && m_tipoPortas == tpNenhuma)
        return;
    addItems(ListaPortas(PortasPresentes(), m_tipoPortas, m_tipoPesquisa));
}
