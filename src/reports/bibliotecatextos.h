#pragma once
// The stock texts of one of the six exam fields (FRASES rows of
// IDSUPERGRUPO 0, the kind in IDGRUPO): the working copy in the data
// module's phrase list, edited row by row and applied together by "&Ok".
// The stock-text dialog binds its grid and buttons to this.
#include <QString>

class TModeloFrases;
class TpDataModule;

class TBibliotecaTextos {
public:
    // The data set's states: browsing, a new row or the current row being
    // edited.
    enum class TModo { Navegando, Inserindo, Editando };
    static constexpr int kQuantidadeTipos = 6;

    explicit TBibliotecaTextos(TpDataModule& dm);
    ~TBibliotecaTextos();
    TBibliotecaTextos(const TBibliotecaTextos&) = delete;
    TBibliotecaTextos& operator=(const TBibliotecaTextos&) = delete;

    // Reads the rows of the kind (0 to 5; std::invalid_argument otherwise),
    // dropping whatever was pending.
    void AjustaTipo(int tipo);
    int PegaTipo() const { return m_tipo; }
    // The grid column's title and the dialog's caption of the kind.
    static QString TituloColuna(int tipo);
    static QString Legenda(int tipo);

    TModeloFrases& Modelo();
    int PegaLinhaAtual() const;
    void AjustaLinhaAtual(int linha);
    TModo PegaModo() const { return m_modo; }
    bool ExcluirHabilitado() const { return m_excluirHabilitado; }

    // "&Nova": a new row at the end, being inserted.
    void Nova();
    // "&Alterar": the current row in edit, or a new row when there is none.
    void Alterar();
    // "&Excluir": the current row leaves the list (stored at "&Ok").
    void Exclui();
    // The text typed into the current row.
    void AjustaTexto(int linha, const QString& texto);
    // Enter: the row being inserted or edited is posted.
    void Posta();
    // Down arrow: the next row; never a new one.
    void Proximo();
    // "&Ok": posts and applies every pending change. False when the apply
    // failed: the error is shown and the pending rows stay.
    bool Ok();
    // The dialog closed any other way: nothing is stored.
    void Descarta();

private:
    TpDataModule& m_dm;
    int m_tipo = -1;
    TModo m_modo = TModo::Navegando;
    bool m_excluirHabilitado = false;
};
