/*
 * Keeps a drop-down in step with two settings, kind of port and where to look: each setter stores
 * its value and rebuilds the list through the static Portas. The settings dialog gets the same
 * list and drop-down with both settings fixed.
 */
#include "recorders/ui/comboboxportas.h"

#include "settings/portasseriais.h"
#include "settings/ui/frmambiente.h"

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

QStringList TComboBoxPortas::Portas(TEnumTipoPortas tipo, TEnumTipoLocalizacao localizacao)
{
    // Only this pair returns early; tpNenhuma with another way still goes through ListaPortas.
    if (localizacao == tpAPI && tipo == tpNenhuma)
        return {};
    return ListaPortas(PortasPresentes(), tipo, localizacao);
}

void TComboBoxPortas::Preenche()
{
    clear();
    addItems(Portas(m_tipoPortas, m_tipoPesquisa));
}

void RegistraListasPortasAmbiente()
{
    // Being constexpr, both values are usable in the lambdas without a capture.
    constexpr TEnumTipoPortas tipo = tpSeriais;
    constexpr TEnumTipoLocalizacao localizacao = tpRegistro;
    AjustaCriaListaPortas([](QWidget* pai) {
        auto* lista = new TComboBoxPortas(pai);
        lista->DeterminaPortas(tipo);
        lista->AlteraTipoLocalizacao(localizacao);
        return lista;
    });
    AjustaListaPortasSeriais([] { return TComboBoxPortas::Portas(tipo, localizacao); });
}
