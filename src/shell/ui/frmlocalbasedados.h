#pragma once
// Where the database is: a local file or a database on a server. A
// successful test enables Ok, which writes the connection file and ends the
// program so that the next start uses it.
#include "shell/localbasedados.h"

#include <QDialog>
#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TpFrmLocalBaseDados : public QDialog {
    Q_OBJECT
public:
    explicit TpFrmLocalBaseDados(const QString& arquivoConexao, QWidget* owner = nullptr);

    // Seams: the file dialog and the companion's database update request.
    std::function<QString()> EscolheArquivo;
    std::function<void()> SolicitaAtualizacaoBD;

    QRadioButton* RBLocal = nullptr;
    QLineEdit* EdtLocalDB = nullptr;
    QPushButton* ButtonLocalDB = nullptr;
    QRadioButton* RBRede = nullptr;
    QLineEdit* EdtIP = nullptr;
    QLineEdit* EdtLocalRede = nullptr;
    QPushButton* pBotaoOK = nullptr;
    QPushButton* suiButton3 = nullptr;
    QPushButton* pBotaoTesteConexao = nullptr;

    void FormShow();
    void RBLocalClick();
    void ButtonLocalDBClick();
    void RBRedeClick();
    void TestaConexao();
    void pBotaoOKClick();
    void suiButton3Click();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    TLocalBaseDados Valores() const;
    QString m_arquivoConexao;
    bool m_mostrado = false;
};
