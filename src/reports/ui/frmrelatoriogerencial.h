#pragma once
// "Relatório Gerencial": two calendars for the range, the ordering, the
// exams found with their count ("Buscar") and the printable report in its
// preview ("Exportar"). The queries are TRelatorioGerencial's.
#include "platform/report/relatorio.h"
#include "reports/relatoriogerencial.h"

#include <QDialog>

class QCalendarWidget;
class QIdentityProxyModel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TpDataModule;

class TpFrmRelatorioGerencial : public QDialog {
    Q_OBJECT
public:
    explicit TpFrmRelatorioGerencial(TpDataModule& dm, QWidget* pai = nullptr);
    ~TpFrmRelatorioGerencial() override;

    void pBotaoBuscarClick();
    void pBotaoExportarClick();
    void Button2Click();

    TRelatorioGerencial& Gerencial() { return m_gerencial; }
    // The report of the last "Exportar" (its preview shows it).
    const TRelatorio& Relatorio() const { return m_relatorio; }
    // Where the template is read from (the program's folder by default).
    void AjustaPastaModelos(const QString& pasta) { m_pasta = pasta; }

    QCalendarWidget* pMonthDataInicial = nullptr;
    QCalendarWidget* pMonthDataFinal = nullptr;
    QRadioButton* pRadioPorExame = nullptr;
    QRadioButton* pRadioPorConvenio = nullptr;
    QTableView* pGridResultadoExames = nullptr;
    QLineEdit* pDBMemoQtd = nullptr;
    QPushButton* pBotaoBuscar = nullptr;
    QPushButton* pBotaoExportar = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    void done(int resultado) override;

private:
    TRelatorioGerencial::TOrdem Ordem() const;
    // The grid and the count as the search state says.
    void MostraFonte();

    TpDataModule& m_dm;
    TRelatorioGerencial m_gerencial;
    TRelatorio m_relatorio;
    QString m_pasta;
    QIdentityProxyModel* m_fonte = nullptr;
};

// "Gerencial" of the main window's menu: the window, modal, freed after.
void AbreRelatorioGerencial(QWidget* pai);
