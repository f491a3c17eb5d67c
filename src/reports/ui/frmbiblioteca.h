#pragma once
// The stock-text dialog ("Biblioteca de Frases"): the texts of one exam
// field in a grid, with "&Nova", "&Alterar", "&Excluir" and "&Ok". The
// edits stay in memory until "&Ok" applies them; any other way out stores
// nothing.
#include "reports/bibliotecatextos.h"

#include <QDialog>
#include <functional>

class QPushButton;
class QTableView;
class TModeloTextos;
class TpDataModule;

class TpFrmBiblioteca : public QDialog {
    Q_OBJECT
public:
    explicit TpFrmBiblioteca(TpDataModule& dm, QWidget* pai = nullptr);
    ~TpFrmBiblioteca() override;

    // The kind 0-5: its rows, the column title and the caption.
    void AjustaTipo(int tipo);
    TBibliotecaTextos& Biblioteca() { return m_biblioteca; }

    void pBotaoNovaClick();
    void pBotaoAlterarClick();
    void pBotaoExcluirClick();
    void pBotaoOkClick();

    QTableView* pDBGridIndicacoes = nullptr;
    QPushButton* pBotaoNova = nullptr;
    QPushButton* pBotaoAlterar = nullptr;
    QPushButton* pBotaoExcluir = nullptr;
    QPushButton* pBotaoOk = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void done(int resultado) override;

private:
    // Commits a text still being typed into the grid.
    void FechaEdicao();
    void EditaLinhaAtual();
    void MostraLinhaAtual();

    TBibliotecaTextos m_biblioteca;
    TModeloTextos* m_modelo;
};

// Opens the dialog for the stock texts of 'tipo' (0-5) over the data
// module, shown through 'executa' (exec by default); the opener reloads its
// list afterwards whatever the result.
int AbreBiblioteca(int tipo, QWidget* pai, const std::function<int(QDialog&)>& executa = {});
