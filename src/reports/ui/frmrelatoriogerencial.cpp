/*
 * Lets the user choose a date range and an ordering, lists the exams found and previews the same
 * choice as a printable report. Search and export each read the calendars and radio buttons when
 * clicked and pass them to m_gerencial, so an export uses what is chosen now, not what was last
 * searched. The found rows live in a data set of the shared data module; MostraFonte attaches it
 * to the grid or detaches it, as m_gerencial says. Errors of both actions end in a message box
 * through Protegido, and closing disables the source.
 */
#include "reports/ui/frmrelatoriogerencial.h"

#include "platform/datahora.h"
#include "platform/mensagens.h"
#include "platform/report/erro.h"
#include "platform/report/modelosrelatorio.h"
#include "platform/report/visualizador.h"
#include "settings/cursorespera.h"
#include "store/datamodule.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The grid's titles over the list's fields.
class TTitulosGerencial : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Titles go by column position, not by field name, so the order of the list's fields and this
    // table must change together. Other columns, roles and the vertical header fall through to the
    // base class.
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        static const char* const kTitulos[] = {"Exame", "NOME", "Data", "Convênio"};
        if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < 4)
            return QString::fromUtf8(kTitulos[secao]);
        return QIdentityProxyModel::headerData(secao, orientacao, papel);
    }
};

// What a handler raised, in the program's error box; the window stays.
template <class F>
void Protegido(F&& f)
{
    // ERelatorio is caught first so that its own message is shown; other standard exceptions go to
    // MostraExcecao.
    try {
        f();
    } catch (const ERelatorio& e) {
        MostraMensagem(e.Mensagem(), QStringLiteral("Pressoria"), TIconeMensagem::Erro);
    } catch (const std::exception& e) {
        MostraExcecao(e);
    }
}

} // namespace

// Keeps a reference to the data module, which must therefore outlive the window.
TpFrmRelatorioGerencial::TpFrmRelatorioGerencial(TpDataModule& dm, QWidget* pai)
    : QDialog(pai), m_dm(dm), m_gerencial(dm), m_pasta(modelos::PastaPadrao())
{
    setObjectName(QStringLiteral("pFrmRelatorioGerencial"));
    setWindowTitle(QStringLiteral("Relatório Gerencial"));
    // Read once, so both calendars start on the same day even if midnight passes in between.
    const QDate hoje = datahora::ParaQDate(datahora::Agora());

    auto calendario = [this, &hoje](const char* nome) {
        auto* c = new QCalendarWidget(this);
        c->setObjectName(QLatin1String(nome));
        c->setGridVisible(true);
        c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        c->setSelectedDate(hoje);
        return c;
    };
    pMonthDataInicial = calendario("pMonthDataInicial");
    pMonthDataFinal = calendario("pMonthDataFinal");

    auto* grupoOrdem = new QGroupBox(QStringLiteral("Organizar relatório por:"), this);
    pRadioPorExame = new QRadioButton(QStringLiteral("Por Data"), grupoOrdem);
    pRadioPorExame->setObjectName(QStringLiteral("pRadioPorExame"));
    // Radio buttons sharing a parent exclude each other, so exactly one is checked from here on
    // and Ordem() needs to ask only one of them.
    pRadioPorExame->setChecked(true);
    pRadioPorConvenio = new QRadioButton(QStringLiteral("Por Convênio"), grupoOrdem);
    pRadioPorConvenio->setObjectName(QStringLiteral("pRadioPorConvenio"));
    auto* lOrdem = new QHBoxLayout(grupoOrdem);
    lOrdem->addWidget(pRadioPorExame);
    lOrdem->addWidget(pRadioPorConvenio);
    lOrdem->addStretch();

    pGridResultadoExames = new QTableView(this);
    pGridResultadoExames->setObjectName(QStringLiteral("pGridResultadoExames"));
    pGridResultadoExames->setSelectionBehavior(QAbstractItemView::SelectRows);
    pGridResultadoExames->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pGridResultadoExames->verticalHeader()->hide();
    pGridResultadoExames->horizontalHeader()->setStretchLastSection(true);
    m_fonte = new TTitulosGerencial(this);
    // The proxy has no source yet, so the grid stays empty until MostraFonte gives it one.
    pGridResultadoExames->setModel(m_fonte);

    pDBMemoQtd = new QLineEdit(this);
    pDBMemoQtd->setObjectName(QStringLiteral("pDBMemoQtd"));
    pDBMemoQtd->setReadOnly(true);
    pDBMemoQtd->setMaximumWidth(120);

    auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        // Keeps Enter from pressing one of these buttons by default.
        b->setAutoDefault(false);
        return b;
    };
    pBotaoBuscar = botao("pBotaoBuscar", QStringLiteral("Buscar"));
    pBotaoExportar = botao("pBotaoExportar", QStringLiteral("Exportar"));
    Button2 = botao("Button2", QStringLiteral("Fechar"));

    auto* datas = new QGridLayout;
    datas->addWidget(new QLabel(QStringLiteral("Data Inicial:"), this), 0, 0);
    datas->addWidget(new QLabel(QStringLiteral("Data Final:"), this), 0, 1);
    datas->addWidget(pMonthDataInicial, 1, 0);
    datas->addWidget(pMonthDataFinal, 1, 1);

    auto* quantidade = new QHBoxLayout;
    quantidade->addWidget(new QLabel(QStringLiteral("Quantidade de exames:"), this));
    quantidade->addWidget(pDBMemoQtd);
    quantidade->addStretch();

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(pBotaoBuscar);
    botoes->addWidget(pBotaoExportar);
    botoes->addWidget(Button2);

    auto* l = new QVBoxLayout(this);
    l->addLayout(datas);
    l->addWidget(grupoOrdem);
    l->addWidget(pGridResultadoExames, 1);
    l->addLayout(quantidade);
    l->addLayout(botoes);
    resize(640, 640);

    connect(pBotaoBuscar, &QPushButton::clicked, this, &TpFrmRelatorioGerencial::pBotaoBuscarClick);
    connect(pBotaoExportar, &QPushButton::clicked, this, &TpFrmRelatorioGerencial::pBotaoExportarClick);
    connect(Button2, &QPushButton::clicked, this, &TpFrmRelatorioGerencial::Button2Click);
}

TpFrmRelatorioGerencial::~TpFrmRelatorioGerencial() = default;

TRelatorioGerencial::TOrdem TpFrmRelatorioGerencial::Ordem() const
{
    return pRadioPorConvenio->isChecked() ? TRelatorioGerencial::PorConvenio : TRelatorioGerencial::PorData;
}

void TpFrmRelatorioGerencial::MostraFonte()
{
    const bool habilitada = m_gerencial.FonteHabilitada();
    // Without a source the proxy is empty and so is the grid. The count is then blank rather than
    // 0, which tells "no search" from "nothing found".
    m_fonte->setSourceModel(habilitada ? &m_dm.pSQLClientDataSetPorData : nullptr);
    pDBMemoQtd->setText(habilitada ? QString::number(m_gerencial.PegaQuantidade()) : QString());
}

void TpFrmRelatorioGerencial::pBotaoBuscarClick()
{
    Protegido([this] {
        // Local to the lambda, so it is destroyed before Protegido shows an error box.
        TCursorEspera espera;
        m_gerencial.Busca(pMonthDataInicial->selectedDate(), pMonthDataFinal->selectedDate(), Ordem());
    });
    // Outside the protected part, so it also runs after a failed search and the grid follows
    // whatever state m_gerencial was left in.
    MostraFonte();
}

void TpFrmRelatorioGerencial::pBotaoExportarClick()
{
    Protegido([this] {
        {
            // The inner block ends the wait cursor before the preview opens. If building the
            // report throws, the preview is skipped.
            TCursorEspera espera;
            m_gerencial.MontaRelatorio(pMonthDataInicial->selectedDate(), pMonthDataFinal->selectedDate(), Ordem(),
                                       m_relatorio, m_pasta);
        }
        MostraRelatorio(m_relatorio, this);
    });
}

void TpFrmRelatorioGerencial::Button2Click()
{
    // QDialog turns a close into reject, which ends in done, so this button cleans up as the
    // window's own close button does.
    close();
}

void TpFrmRelatorioGerencial::done(int resultado)
{
    // Accepting, rejecting and closing the window all pass through done. The source is disabled
    // first, so that MostraFonte then finds it off and lets go of the shared data set.
    m_gerencial.DesabilitaFonte();
    MostraFonte();
    QDialog::done(resultado);
}

void AbreRelatorioGerencial(QWidget* pai)
{
    // pDataModule is dereferenced at once, so it must have been created before the menu entry can
    // be used.
    TpFrmRelatorioGerencial janela(*pDataModule, pai);
    janela.exec();
}
