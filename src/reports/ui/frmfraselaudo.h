#pragma once
// The phrase text editor: the rich text of one library phrase with its own
// formatting bar, and the open exam's variables, whose markers a double
// click puts into the text. It neither reads nor writes the database: the
// report-text controller fills it and stores its text on OK.
#include <QDialog>

class QPushButton;
class QTableWidget;
class QTextEdit;
class QWidget;
class TBarraFormatacao;

class TpFrmFraseLaudo : public QDialog {
    Q_OBJECT
public:
    explicit TpFrmFraseLaudo(QWidget* pai = nullptr);
    ~TpFrmFraseLaudo() override;

    // The variable names offered (rows under the fixed heading).
    void AjustaVariaveis(const QStringList& nomes);
    // The phrase's stored text (rich or plain; empty: no text) and the
    // edited text as rich text.
    void AjustaTexto(const QByteArray& texto);
    QByteArray PegaTexto() const;

    // Handlers.
    void pGridVariaveisDblClick();
    void suiPanelBaseLaudoResize();

    TBarraFormatacao* pToolBarLaudo = nullptr;
    QWidget* pPanelTexto = nullptr;
    QTextEdit* pRichEditFrase = nullptr;
    QTableWidget* pGridVariaveis = nullptr;
    QWidget* suiPanelBaseLaudo = nullptr;
    QPushButton* pBotaoOkLaudo = nullptr;
    QPushButton* pBotaoCancelarLaudo = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

// Installs the phrase editor as the report-text controller's: the dialog
// made for each phrase, shown through 'executa' (exec by default; tests
// run it themselves), its text taken on OK.
void InstalaEditorFrase(std::function<bool(QDialog&)> executa = {});
