#pragma once
// The management report: the exams of the main exam table taken between
// two dates (both included, the time of day dropped), listed by date or by
// health insurer, counted, and counted per insurer. The statements run on
// the data module's datasets for this report; the window shows the screen
// list and the count, and the printable report is the template
// "PressoriaRelatorioGerencial.Rel" reading the report datasets.
#include <QDate>
#include <QString>

class TRelatorio;
class TpDataModule;

class TRelatorioGerencial {
public:
    enum TOrdem { PorData = 0, PorConvenio = 1 };

    explicit TRelatorioGerencial(TpDataModule& dm);

    // A date as the report prints it: "dd.mm.yyyy".
    static QString TextoData(const QDate& data);

    // "Buscar": the screen list and the count; the grid then shows the list.
    void Busca(const QDate& dataInicial, const QDate& dataFinal, TOrdem ordem);
    // "Exportar": the report list, the per-insurer count and the count, and
    // the template from 'pasta' loaded into 'relatorio' with its datasets
    // bound. Raises what the database or the template loading raises.
    void MontaRelatorio(const QDate& dataInicial, const QDate& dataFinal, TOrdem ordem, TRelatorio& relatorio,
                        const QString& pasta);

    // The count of the last search or build (COUNT of the count query).
    int PegaQuantidade() const;
    // Whether the grid shows the screen list: only after a search, until the
    // window closes.
    bool FonteHabilitada() const { return m_fonteHabilitada; }
    void DesabilitaFonte() { m_fonteHabilitada = false; }

private:
    void AbreContagem(const QDate& dataInicial, const QDate& dataFinal);

    TpDataModule& m_dm;
    bool m_fonteHabilitada = false;
};
