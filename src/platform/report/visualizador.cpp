/*
 * Shows a prepared report one sheet at a time in a window with zoom, paging, printing and export.
 * Page moves all pass through MostraPagina, which limits the index and has ZoomEscolhido turn the
 * combo box's choice into a factor; AjustaZoom then gives the sheet and factor to
 * TFolhaVisualizada, which paints through pintor, and refreshes the buttons. The window holds the
 * document by value, and the sheet widget only points into it. Both ways of exporting, by menu or
 * by file dialog, end in Exporta with a filter index and a path.
 */
#include "platform/report/visualizador.h"

#include "platform/report/erro.h"
#include "platform/report/exportacao.h"
#include "platform/report/pintor.h"
#include "platform/report/relatorio.h"
#include "platform/geometriajanela.h"
#include "platform/mensagens.h"
#include "platform/pastas.h"

#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The sheet being shown, drawn at the zoom.
class TFolhaVisualizada : public QWidget {
public:
    explicit TFolhaVisualizada(QWidget* pai) : QWidget(pai) { setObjectName(QStringLiteral("FolhaVisualizada")); }

    // Keeps only a pointer, so the sheet must outlive its display here; null shows just the dark
    // background.
    void Mostra(const TPaginaPronta* folha, double zoom)
    {
        m_folha = folha;
        m_zoom = zoom;
        const QSizeF px = folha ? folha->TamanhoPx() * Escala() : QSizeF(1, 1);
        // The fixed size is what the scroll area scrolls over. A sheet of 800 x 1100 report pixels
        // at zoom 1.5 on a 96-dpi screen gives 1200 x 1650, plus 12 on each side: 1224 x 1674.
        setFixedSize(px.toSize() + QSize(2 * kBorda, 2 * kBorda));
        update();
    }
    double Zoom() const { return m_zoom; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        if (!m_folha)
            return;
        const QRectF folha(kBorda, kBorda, width() - 2 * kBorda, height() - 2 * kBorda);
        // The shadow goes first, 3 pixels down and right, so that the white sheet covers all but
        // its edge.
        p.fillRect(folha.translated(3, 3), QColor(0, 0, 0, 60));
        p.fillRect(folha, Qt::white);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        // Moving before scaling keeps the border at 12 widget pixels at any zoom; after both, the
        // painter is in the report pixels that DesenhaFolha needs.
        p.translate(folha.topLeft());
        p.scale(Escala(), Escala());
        pintor::DesenhaFolha(p, *m_folha);
    }

private:
    static constexpr int kBorda = 12;
    // Report pixels are 96 per inch, so on a 120-dpi screen zoom 1.0 gives a scale of 1.25.
    double Escala() const { return m_zoom * logicalDpiX() / 96.0; }

    const TPaginaPronta* m_folha = nullptr;
    double m_zoom = 1.0;
};

namespace {
// Zoom choices: fit the width, the whole page, then fixed factors.
constexpr int kLargura = 0, kPaginaInteira = 1;
// These follow the two fitting choices in the combo box, so entry i here is combo index i + 2.
const double kZooms[] = {0.5, 0.75, 1.0, 1.5, 2.0};
} // namespace

TJanelaVisualizacao::TJanelaVisualizacao(TDocumentoPronto documento, QWidget* pai)
    // A dialog to the window system: that is what makes it owned by the
    // window it opens from (it stays above it; a click there does not hide
    // it), yet not modal, and it keeps a main window's title-bar buttons.
    : QWidget(pai, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                       Qt::WindowCloseButtonHint),
      m_doc(std::move(documento))
{
    setWindowTitle(QStringLiteral("Visualização do Relatório"));
    // Closing deletes the window, so it must be created with new, and pointers to it are dead
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* barra = new QToolBar(this);
    auto botao = [&](const QString& texto, QStyle::StandardPixmap icone, const QString& dica) {
        auto* b = new QToolButton(barra);
        b->setText(texto);
        // SP_CustomBase serves as the mark for "no standard icon"; the print button then takes its
        // icon from the theme.
        if (icone != QStyle::SP_CustomBase)
            b->setIcon(style()->standardIcon(icone));
        b->setToolTip(dica);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        barra->addWidget(b);
        return b;
    };
    QToolButton* imprimir = botao(QStringLiteral("Imprimir"), QStyle::SP_CustomBase, QStringLiteral("Imprimir o relatório"));
    imprimir->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    QToolButton* exportar = botao(QStringLiteral("Exportar"), QStyle::SP_DialogSaveButton, QStringLiteral("Exportar o relatório para um arquivo"));
    barra->addSeparator();
    m_zoom = new QComboBox(barra);
    // The order must match kLargura and kPaginaInteira, since ZoomEscolhido works from the index.
    m_zoom->addItems({QStringLiteral("Largura da página"), QStringLiteral("Página inteira")});
    for (double z : kZooms)
        m_zoom->addItem(QStringLiteral("%1%").arg(qRound(z * 100)));
    m_zoom->setToolTip(QStringLiteral("Zoom"));
    barra->addWidget(m_zoom);
    barra->addSeparator();
    m_primeira = botao(QString(), QStyle::SP_MediaSkipBackward, QStringLiteral("Primeira página"));
    m_anterior = botao(QString(), QStyle::SP_MediaSeekBackward, QStringLiteral("Página anterior"));
    m_rotulo = new QLabel(barra);
    m_rotulo->setContentsMargins(8, 0, 8, 0);
    barra->addWidget(m_rotulo);
    m_proxima = botao(QString(), QStyle::SP_MediaSeekForward, QStringLiteral("Próxima página"));
    m_ultima = botao(QString(), QStyle::SP_MediaSkipForward, QStringLiteral("Última página"));

    m_rolagem = new QScrollArea(this);
    m_rolagem->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_rolagem->setBackgroundRole(QPalette::Dark);
    m_folha = new TFolhaVisualizada(m_rolagem);
    // The scroll area takes ownership and, not being set to resize its widget, leaves the size to
    // Mostra.
    m_rolagem->setWidget(m_folha);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra);
    layout->addWidget(m_rolagem, 1);

    connect(imprimir, &QToolButton::clicked, this, &TJanelaVisualizacao::Imprime);
    // Exporta is overloaded; this picks the one without arguments, which asks the user.
    connect(exportar, &QToolButton::clicked, this, qOverload<>(&TJanelaVisualizacao::Exporta));
    connect(m_primeira, &QToolButton::clicked, this, [this] { MostraPagina(0); });
    connect(m_anterior, &QToolButton::clicked, this, [this] { MostraPagina(m_pagina - 1); });
    connect(m_proxima, &QToolButton::clicked, this, [this] { MostraPagina(m_pagina + 1); });
    connect(m_ultima, &QToolButton::clicked, this, [this] { MostraPagina(TotalPaginas() - 1); });
    // The activated signal comes only from the user's choice, not from setCurrentIndex, so code
    // that changes the index must apply the zoom itself.
    connect(m_zoom, &QComboBox::activated, this, &TJanelaVisualizacao::ZoomEscolhido);

    // A page's width and height where the screen has them; else the
    // screen's free area, the frame inside it too.
    const QScreen* tela = pai ? pai->screen() : QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 900, 1000);
    QRect desejado(QPoint(), QSize(900, 1000));
    desejado.moveCenter(area.center());
    setGeometry(geometria::CabeNaArea(desejado, geometria::kMolduraProvavel, area));
    // Set before MostraPagina, which reads the index to work out the first zoom.
    m_zoom->setCurrentIndex(kLargura);
    MostraPagina(0);
}

TJanelaVisualizacao::~TJanelaVisualizacao() = default;

void TJanelaVisualizacao::MostraPagina(int indice)
{
    // Callers may pass an index one step outside the range: with 5 sheets, 5 becomes 4 and -1
    // becomes 0. The inner max keeps the upper limit from falling below the lower one when there
    // are no sheets.
    m_pagina = std::clamp(indice, 0, std::max(0, TotalPaginas() - 1));
    // Needed even when the choice is unchanged: it hands the new sheet to the widget, and a sheet
    // of another size needs another fitting factor. It also replaces a factor set directly through
    // AjustaZoom.
    ZoomEscolhido(m_zoom->currentIndex());
    m_rolagem->verticalScrollBar()->setValue(0);
}

double TJanelaVisualizacao::Zoom() const
{
    return m_folha->Zoom();
}

void TJanelaVisualizacao::AjustaZoom(double zoom)
{
    // Relies on m_pagina being a valid index whenever there are sheets, which MostraPagina
    // ensures. Factors are held between 10% and 800%.
    m_folha->Mostra(m_doc.paginas.empty() ? nullptr : &m_doc.paginas[m_pagina], std::clamp(zoom, 0.1, 8.0));
    AtualizaControles();
}

void TJanelaVisualizacao::ZoomEscolhido(int indice)
{
    // Without a sheet there is no size to divide by, but the call still clears the widget and
    // updates the controls.
    if (m_doc.paginas.empty()) {
        AjustaZoom(1.0);
        return;
    }
    const QSizeF folha = m_doc.paginas[m_pagina].TamanhoPx() * (logicalDpiX() / 96.0);
    // Room for the frame around the sheet and for the scroll bar that a
    // long sheet brings.
    const double barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The outer size of the scroll area does not change when scroll bars come and go, so the fit
    // does not swing between two values. The 30 covers the sheet's two 12-pixel borders.
    const QSizeF vista = QSizeF(m_rolagem->width(), m_rolagem->height()) - QSizeF(30 + barra, 30);
    // With 854 pixels of room and a sheet 800 wide, fitting the width gives 1.0675. Fitting the
    // page takes the smaller of the two ratios so that both sides fit. For the rest, index 4 means
    // kZooms[2], that is 100%.
    if (indice == kLargura)
        AjustaZoom(vista.width() / folha.width());
    else if (indice == kPaginaInteira)
        AjustaZoom(std::min(vista.width() / folha.width(), vista.height() / folha.height()));
    else
        AjustaZoom(kZooms[indice - 2]);
}

void TJanelaVisualizacao::AtualizaControles()
{
    // Sheets count from 0 inside and from 1 on the label; an empty document shows "Página 0 de 0".
    m_rotulo->setText(QStringLiteral("Página %1 de %2").arg(TotalPaginas() ? m_pagina + 1 : 0).arg(TotalPaginas()));
    m_primeira->setEnabled(m_pagina > 0);
    m_anterior->setEnabled(m_pagina > 0);
    m_proxima->setEnabled(m_pagina + 1 < TotalPaginas());
    m_ultima->setEnabled(m_pagina + 1 < TotalPaginas());
}

// No range checks are needed here, since MostraPagina limits the index; Page Down on the last
// sheet just scrolls back to its top. Home and End act only with Ctrl, and other keys go on to
// QWidget.
void TJanelaVisualizacao::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_PageDown)
        MostraPagina(m_pagina + 1);
    else if (e->key() == Qt::Key_PageUp)
        MostraPagina(m_pagina - 1);
    else if (e->key() == Qt::Key_Home && (e->modifiers() & Qt::ControlModifier))
        MostraPagina(0);
    else if (e->key() == Qt::Key_End && (e->modifiers() & Qt::ControlModifier))
        MostraPagina(TotalPaginas() - 1);
    else
        QWidget::keyPressEvent(e);
}

void TJanelaVisualizacao::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Only the two fitting choices depend on the window's size; a fixed factor stays as it is.
    if (m_zoom->currentIndex() <= kPaginaInteira)
        ZoomEscolhido(m_zoom->currentIndex());
}

void TJanelaVisualizacao::Imprime()
{
    if (m_doc.paginas.empty())
        return;
    QPrinter impressora(QPrinter::HighResolution);
    // The dialog writes the user's choices into this printer, which is then used for the output,
    // so both must work on the same object.
    QPrintDialog dialogo(&impressora, this);
    dialogo.setWindowTitle(QStringLiteral("Imprimir"));
    if (dialogo.exec() != QDialog::Accepted)
        return;
    try {
        exportacao::Imprime(m_doc, impressora);
    } catch (const ERelatorio& e) {
        MostraMensagem(e.Mensagem(), QStringLiteral("Erro"), TIconeMensagem::Erro);
    }
}

void TJanelaVisualizacao::AjustaPadroesExportacao(const QString& pasta, const QString& nome, bool mostraDialogo)
{
    // Used by ArquivoPadrao and as the file dialog's starting name; m_mostraDialogo chooses
    // between that dialog and the plain menu of formats.
    m_pastaExportacao = pasta;
    m_nomeExportacao = nome;
    m_mostraDialogo = mostraDialogo;
}

QString TJanelaVisualizacao::ArquivoPadrao(int filtro) const
{
    const auto& filtros = exportacao::Filtros();
    // An index outside the filter list gives an empty path, which ExportaPadrao turns into false
    // without a message.
    if (filtro < 0 || filtro >= filtros.size())
        return {};
    return pastas::CaminhoNaPasta(m_pastaExportacao, m_nomeExportacao + filtros[filtro].extensao);
}

bool TJanelaVisualizacao::ExportaPadrao(int filtro)
{
    QString arquivo;
    try {
        // Only building the path is guarded here; Exporta reports the export's own errors.
        arquivo = ArquivoPadrao(filtro);
    } catch (const std::exception& e) {
        MostraMensagem(QString::fromStdString(e.what()), QStringLiteral("Erro"), TIconeMensagem::Erro);
        return false;
    }
    return !arquivo.isEmpty() && Exporta(filtro, arquivo);
}

void TJanelaVisualizacao::Exporta()
{
    QStringList filtros;
    for (const auto& f : exportacao::Filtros())
        filtros.append(f.descricao);
    if (!m_mostraDialogo) {
        QMenu menu(this);
        // Each action carries its filter's index, which is all that ExportaPadrao needs.
        for (int i = 0; i < filtros.size(); ++i)
            menu.addAction(filtros[i])->setData(i);
        // Null when the menu is dismissed, and then nothing is exported.
        if (QAction* a = menu.exec(QCursor::pos()))
            ExportaPadrao(a->data().toInt());
        return;
    }
    QString escolhido;
    const QString caminho = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar"),
                                                         m_pastaExportacao + m_nomeExportacao,
                                                         filtros.join(QStringLiteral(";;")), &escolhido);
    if (caminho.isEmpty())
        return;
    // The dialog returns the description chosen, so its position gives the filter; if it matches
    // none, indexOf gives -1 and Exporta returns false.
    Exporta(int(filtros.indexOf(escolhido)), caminho);
}

bool TJanelaVisualizacao::Exporta(int filtro, const QString& caminho)
{
    const auto& filtros = exportacao::Filtros();
    if (filtro < 0 || filtro >= filtros.size())
        return false;
    QString arquivo = caminho;
    // With the extension ".pdf", "A.PDF" stays as it is and "A.txt" becomes "A.txt.pdf".
    if (!arquivo.endsWith(filtros[filtro].extensao, Qt::CaseInsensitive))
        arquivo += filtros[filtro].extensao;
    try {
        filtros[filtro].exporta(m_doc, arquivo);
        return true;
    } catch (const ERelatorio& e) {
        MostraMensagem(e.Mensagem(), QStringLiteral("Erro"), TIconeMensagem::Erro);
        return false;
    }
}

TJanelaVisualizacao* MostraRelatorio(const TRelatorio& relatorio, QWidget* pai)
{
    // Preparation runs first, so when it raises no window exists and the caller gets the
    // exception. The window receives the prepared document, not the report, and the returned
    // pointer is good only until the window is closed.
    auto* janela = new TJanelaVisualizacao(relatorio.Prepara(), pai);
    janela->show();
    return janela;
}
