#include "recorders/ui/gradepacientes.h"

#include "platform/guarda.h"
#include "store/modelopacientes.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace {

// The grid's own scroll bar follows the rows held and stays hidden; the one
// shown in its place is the register's.
class TLigacaoGrade : public QObject {
public:
    TLigacaoGrade(QTableView* grade, TModeloPacientes* modelo, TExecutaGrade executa)
        : QObject(grade), m_grade(grade), m_vista(grade->model()), m_modelo(modelo), m_executa(std::move(executa))
    {
        m_barra = new QScrollBar(Qt::Vertical, grade);
        m_barra->setObjectName(QStringLiteral("pBarraPacientes"));
        // A drag reads the rows where it ends, not at every place passed.
        m_barra->setTracking(false);
        grade->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        grade->addScrollBarWidget(m_barra, Qt::AlignTop);
        grade->verticalScrollBar()->hide();
        m_adia.setSingleShot(true);
        m_adia.setInterval(0);
        connect(&m_adia, &QTimer::timeout, this, &TLigacaoGrade::Mostra);
        connect(m_barra, &QScrollBar::valueChanged, this, &TLigacaoGrade::Vai);
        connect(grade->verticalScrollBar(), &QScrollBar::valueChanged, this, &TLigacaoGrade::Agenda);
        connect(grade->verticalScrollBar(), &QScrollBar::rangeChanged, this, &TLigacaoGrade::Agenda);
        for (auto sinal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(modelo, sinal, this, &TLigacaoGrade::Agenda);
        connect(modelo, &QAbstractItemModel::modelReset, this, &TLigacaoGrade::Agenda);
        connect(modelo, &TModeloConsulta::Rolou, this, &TLigacaoGrade::Agenda);
        connect(modelo, &TModeloConsulta::Atualizado, this, &TLigacaoGrade::Agenda);
        // Rows let go of above the top: the rows in sight stay in sight.
        connect(modelo, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex&, int primeira, int ultima) {
                    m_acimaRetiradas = primeira == 0 && ultima < m_modelo->Quantidade() - 1 ? ultima + 1 : 0;
                    m_topo = m_grade->verticalScrollBar()->value();
                });
        connect(modelo, &QAbstractItemModel::rowsRemoved, this, [this] {
            if (m_acimaRetiradas > 0)
                m_grade->verticalScrollBar()->setValue(std::max(0, m_topo - m_acimaRetiradas));
            m_acimaRetiradas = 0;
        });
        LigaAnteriores();
        grade->installEventFilter(this);
        Agenda();
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto != m_grade || m_grade->model() != m_vista)
            return false;
        if (evento->type() == QEvent::Resize || evento->type() == QEvent::Show)
            Agenda();
        if (evento->type() != QEvent::KeyPress)
            return false;
        switch (static_cast<QKeyEvent*>(evento)->key()) {
        case Qt::Key_Home:
            Executa([this] { m_modelo->VaiParaInicio(); });
            MostraAtual(QAbstractItemView::PositionAtTop);
            return true;
        case Qt::Key_End:
            Executa([this] { m_modelo->VaiParaFim(); });
            MostraAtual(QAbstractItemView::PositionAtBottom);
            return true;
        case Qt::Key_PageDown:
            Pagina(true);
            return true;
        case Qt::Key_PageUp:
            Pagina(false);
            return true;
        default:
            return false;
        }
    }

private:
    void Executa(const std::function<void()>& f)
    {
        if (m_executa) {
            m_executa(f);
            return;
        }
        ExecutaComando(f);
    }

    // Rows wholly in sight.
    int Visiveis() const
    {
        return std::max(1, m_grade->viewport()->height() / std::max(1, m_grade->verticalHeader()->defaultSectionSize()));
    }

    void Agenda() { m_adia.start(); }

    // The register's bar set from the list: the count, and the place of the
    // row on the grid's top.
    void Mostra()
    {
        if (m_grade->model() != m_vista || m_barra->isSliderDown())
            return;
        int total = 0, inicio = 0;
        if (m_modelo->Ativo() && !m_modelo->Vazio())
            Executa([&] {
                total = m_modelo->Total();
                inicio = m_modelo->Inicio();
            });
        const int visiveis = Visiveis();
        const QSignalBlocker bloqueio(m_barra);
        m_barra->setRange(0, std::max(0, total - visiveis));
        m_barra->setPageStep(visiveis);
        m_barra->setSingleStep(1);
        m_barra->setValue(inicio + m_grade->verticalScrollBar()->value());
    }

    // The register's bar moved by the user: the patient at its place on the
    // grid's top, current.
    void Vai(int posicao)
    {
        if (m_grade->model() != m_vista)
            return;
        int linha = -1;
        Executa([&] { linha = m_modelo->VaiPara(posicao); });
        if (linha >= 0) {
            // The scroll range first takes the rows read in.
            m_grade->doItemsLayout();
            m_grade->scrollTo(m_vista->index(linha, 0), QAbstractItemView::PositionAtTop);
            // Rows below the top still to come are read now, as a scroll there would.
            if (m_vista->canFetchMore({}) && linha + Visiveis() > m_vista->rowCount())
                m_vista->fetchMore({});
        }
        Agenda();
    }

    void MostraAtual(QAbstractItemView::ScrollHint onde)
    {
        const int linha = m_modelo->PegaLinhaAtual();
        m_grade->doItemsLayout();
        if (linha >= 0 && linha < m_vista->rowCount())
            m_grade->scrollTo(m_vista->index(linha, std::max(0, m_grade->currentIndex().column())), onde);
        Agenda();
    }

    // A page down or up from the current row, the page beyond read first
    // when it is not held.
    void Pagina(bool abaixo)
    {
        const int passo = std::max(1, Visiveis() - 1);
        Executa([&] {
            const int atual = std::max(0, m_modelo->PegaLinhaAtual());
            if (abaixo && atual + passo >= m_modelo->Quantidade() && m_modelo->canFetchMore({}))
                m_modelo->fetchMore({});
            else if (!abaixo && atual - passo < 0 && m_modelo->PodeBuscarAnteriores())
                m_modelo->BuscaAnteriores();
            const int alvo = std::max(0, m_modelo->PegaLinhaAtual()) + (abaixo ? passo : -passo);
            m_modelo->AjustaLinhaAtual(std::clamp(alvo, 0, m_modelo->Quantidade() - 1));
        });
        MostraAtual(QAbstractItemView::EnsureVisible);
    }

    // Reaching the top of the rows held (the grid's own scrolling, or the
    // current row on the first row) reads the page before, and the row that
    // was on top stays where it was. The reading waits for the event loop,
    // and is dropped when by then the grid has left its top.
    void LigaAnteriores()
    {
        QScrollBar* barra = m_grade->verticalScrollBar();
        auto busca = [this](std::function<bool()> noTopo) {
            QTimer::singleShot(0, m_grade, [this, noTopo] {
                if (m_grade->model() != m_vista || !m_modelo->PodeBuscarAnteriores() || !noTopo())
                    return;
                const int topo = std::max(0, m_grade->rowAt(0));
                int lidas = 0;
                Executa([&] { lidas = m_modelo->BuscaAnteriores(); });
                if (lidas > 0) {
                    // The scroll range first takes the new rows in.
                    m_grade->doItemsLayout();
                    m_grade->scrollTo(m_vista->index(topo + lidas, 0), QAbstractItemView::PositionAtTop);
                }
            });
        };
        connect(barra, &QAbstractSlider::actionTriggered, this, [barra, busca](int) {
            if (barra->sliderPosition() == barra->minimum())
                busca([barra] { return barra->value() == barra->minimum(); });
        });
        connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, busca](const QModelIndex& atual) {
                    if (atual.isValid() && atual.row() == 0)
                        busca([this] { return m_grade->currentIndex().row() == 0; });
                });
    }

    QTableView* m_grade;
    QPointer<QAbstractItemModel> m_vista;
    TModeloPacientes* m_modelo;
    TExecutaGrade m_executa;
    QScrollBar* m_barra = nullptr;
    QTimer m_adia;
    int m_acimaRetiradas = 0;
    int m_topo = 0;
};

} // namespace

void LigaGradePacientes(QTableView* grade, TModeloPacientes* modelo, TExecutaGrade executa)
{
    new TLigacaoGrade(grade, modelo, std::move(executa));
}
