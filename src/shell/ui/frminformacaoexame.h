#pragma once
// The exam summary shown before a recorder is programmed; the caller fills
// it and reads whether the user chose "Continuar".
#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;

class TpFrmInformacaoExame : public QDialog {
    Q_OBJECT
public:
    explicit TpFrmInformacaoExame(QWidget* owner = nullptr);
    bool Confirmado() const { return m_confirmado; }

    QLabel* pLabelTitulo = nullptr;
    QLabel* pLabelNome = nullptr;
    QLabel* pLabelNascimento = nullptr;
    QLabel* pLabelProntuario = nullptr;
    QLabel* pLabelRG = nullptr;
    QLabel* pLabelCPF = nullptr;
    QLabel* pLabelProtocolo = nullptr;
    QLabel* pLabelResponsavel = nullptr;
    QLabel* pLabelDataInicial = nullptr;
    QLabel* pLabelMonitor = nullptr;
    QLabel* pLabelManquito = nullptr;
    QLabel* pLabelPressaoMaxima = nullptr;
    QLabel* pLabelInformaInicioMonitorizacao = nullptr;
    QLabel* pLabelInicioMonitorizacao = nullptr;
    QLabel* pLabelMostrarMedidas = nullptr;
    QTableWidget* pStringGridPeriodos = nullptr;
    QPushButton* pBotaoOk = nullptr;
    QPushButton* pBotaoCancelar = nullptr;

    // The periods grid: a title row, then one row per period, every name
    // and column whole and every row in sight.
    void MostraPeriodos(const QStringList& cabecalhos, const QList<QStringList>& linhas);

    void pBotaoOkClick();
    void pBotaoCancelarClick();

private:
    bool m_confirmado = false;
};
