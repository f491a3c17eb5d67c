#pragma once
// The update tool's one window: the database path with a button to choose
// another file, the log of the run, and the start button that becomes "&OK"
// (close) after a run.
#include "update_tool/atualizacao.h"

#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace atualizador {

class TpFrmPrincipal : public QWidget {
    Q_OBJECT
public:
    explicit TpFrmPrincipal(bool automatico = false, QWidget* parent = nullptr);
    ~TpFrmPrincipal() override;

    TAtualizacao& Atualizacao() { return m_atualizacao; }
    // Replaces the open-file dialog of SpeedButton1 (answers the chosen
    // path, or an empty text when the user cancels).
    void AjustaEscolhaArquivo(std::function<QString()> escolhe) { m_escolheArquivo = std::move(escolhe); }
    // Called after each log line: a run holds the main thread, and what
    // must not wait for its end (an end signal) is looked at here.
    std::function<void()> AposCadaLinha;

    QLineEdit* EdtLocalGDB = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPlainTextEdit* pMemo = nullptr;
    QPushButton* btnConfirma = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;

public slots:
    void FormShow();
    void SpeedButton1Click();
    void EdtLocalGDBChange(const QString& texto);
    void btnConfirmaClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void AtualizaBancoDeDados();

    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    TAtualizacao m_atualizacao;
    bool m_automatico = false;
    bool m_mostrada = false;
    std::function<QString()> m_escolheArquivo;
};

extern TpFrmPrincipal* pFrmPrincipal;

} // namespace atualizador
