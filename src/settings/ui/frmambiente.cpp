/*
 * Shows the settings model in a tabbed dialog and reads it back. The constructor builds the pages
 * without model values; Mostra copies m_modelo into the controls and Le copies the controls into
 * m_modelo, so Mostra has to run before Le. The logo and the report colours bypass Le: their
 * handlers change the model at once and redraw. Ok reads, validates, and either accepts or brings
 * the refused field to the front. Report pages are indexed 0 for MRPA and 1 for MAPA in building,
 * showing and reading alike.
 */
#include "settings/ui/frmambiente.h"

#include "platform/cor.h"
#include "platform/guarda.h"
#include "platform/mensagens.h"
#include "platform/rtf/rtf.h"
#include "platform/rtf/ui/barraformatacao.h"
#include "settings/ecodicom.h"
#include "settings/imagem.h"
#include "settings/ui/controlesconfiguracao.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace controles;

// The first dialog built takes this pointer and its destructor clears it; a second one open at the
// same time leaves it alone.
TpFrmAmbiente* pFrmAmbiente = nullptr;

namespace {

// Built on first use, so a factory can be registered at any point of the start. It stays empty
// until AjustaCriaListaPortas runs, and PaginaPadroes tests for that.
TCriaListaPortas& CriaListaPortas()
{
    static TCriaListaPortas cria;
    return cria;
}

QGroupBox* Grupo(QWidget* pai, const QString& titulo, const char* nome = nullptr)
{
    auto* g = new QGroupBox(titulo, pai);
    if (nome)
        g->setObjectName(QLatin1String(nome));
    return g;
}

// Button ids are the item positions, so checkedId() is the value the model stores: with "JPEG" and
// "PDF", PDF is 1. The order of 'itens' is therefore part of the stored meaning. The box must have
// no layout yet, since one is installed here.
QButtonGroup* Radios(QGroupBox* grupo, const char* nome, const QStringList& itens, bool horizontal = false)
{
    auto* bg = new QButtonGroup(grupo);
    bg->setObjectName(QLatin1String(nome));
    // The box and the button group share one name; the radios add their index, as in
    // pRadioGroupMetodoMedidaITB_1 for the second.
    grupo->setObjectName(QLatin1String(nome));
    QBoxLayout* l = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(grupo))
                               : static_cast<QBoxLayout*>(new QVBoxLayout(grupo));
    for (int i = 0; i < itens.size(); ++i) {
        auto* r = new QRadioButton(itens[i], grupo);
        r->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(nome)).arg(i));
        bg->addButton(r, i);
        l->addWidget(r);
    }
    return bg;
}

// An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while each
// button is set and then restored. An index with no button, such as -1, makes button() return null
// and leaves them all unchecked.
void MostraRadio(QButtonGroup* grupo, int indice)
{
    grupo->setExclusive(false);
    for (QAbstractButton* b : grupo->buttons()) {
        const QSignalBlocker bloqueio(b);
        b->setChecked(b == grupo->button(indice));
    }
    grupo->setExclusive(true);
}

// The status images of a server: a green or a red light.
QLabel* Luz(QWidget* pai, const char* nome, bool ligada)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    QPixmap p(18, 18);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(ligada ? QColor(0x2e, 0xb8, 0x4b) : QColor(0xd0, 0x30, 0x30));
    g.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    g.drawEllipse(QRectF(2, 2, 14, 14));
    l->setPixmap(p);
    l->setToolTip(ligada ? QStringLiteral("Servidor respondeu") : QStringLiteral("Servidor não respondeu"));
    // Hidden until MostraStatus finds a result of 1 or 0 and shows the light that matches it.
    l->hide();
    return l;
}

// addTab moves the page into the tab widget, which then owns it; the caller fills the returned
// page afterwards. Tab numbers follow the order of the calls.
QWidget* Pagina(QTabWidget* abas, const QString& titulo, const char* nome)
{
    auto* w = new QWidget(abas);
    w->setObjectName(QLatin1String(nome));
    abas->addTab(w, titulo);
    return w;
}

// The object names of a report page's boxes (TOpcaoRelatorio order).
QString NomeOpcao(int opcao, bool mapa)
{
    // Indexed by the option number with no range check, so this list, kLegendasOpcoes and the
    // enumeration have to keep the same order and length.
    static const char* const bases[] = {"DadosExame",
                                        "Laudo",
                                        "Medidas",
                                        "EstatisticasTotal",
                                        "TotalEPeriodos",
                                        "TendenciasTotal",
                                        "TendenciasTotalEPeriodos",
                                        "CorrelacaoTotal",
                                        "CorrelacaoTotalEPeriodos",
                                        "HistogramasTotal",
                                        "HistogramasTotalEPeriodos",
                                        "CargasPressoricasTotal",
                                        "CargasPressoricasTotalEPeriodos",
                                        "Resumo",
                                        "Evolucao",
                                        "EstatisticasResumida",
                                        "Descenso",
                                        "MediaHoraria",
                                        "IARA"};
    const QString base = QStringLiteral("pCheckBoxImprime") + QLatin1String(bases[opcao]);
    // Option 1 gives pCheckBoxImprimeLaudoMRPA here and pCheckBoxImprimeLaudoMAPA on the other
    // page, while option 13 on the MAPA page stays pCheckBoxImprimeResumo.
    if (!mapa)
        return base + QStringLiteral("MRPA");
    // The MAPA page's last six boxes carry no suffix.
    return opcao >= OpResumoExame ? base : base + QStringLiteral("MAPA");
}

// A repeated "Total e Períodos" belongs to the caption before it: index 5 is "Tendências Total"
// and 6 its version with periods. The accents are UTF-8, so PaginaRelatorio decodes with fromUtf8
// and not with QLatin1String as for object names.
const char* const kLegendasOpcoes[] = {"Dados do Exame",
                                       "Laudo",
                                       "Medidas",
                                       "Estatísticas Total",
                                       "Total e Períodos",
                                       "Tendências Total",
                                       "Total e Períodos",
                                       "Correlação Total",
                                       "Total e Períodos",
                                       "Histogramas Total",
                                       "Total e Períodos",
                                       "Distrib. Percentual Total",
                                       "Total e Períodos",
                                       "Resumo Exame",
                                       "Evolução",
                                       "Resumo das Estatísticas",
                                       "Descenso/Ascensão",
                                       "Média Horária",
                                       "IARA"};

} // namespace

// Has to run before a TpFrmAmbiente is constructed: PaginaPadroes asks for the factory while
// building, and a dialog already open keeps the combos it has.
void AjustaCriaListaPortas(TCriaListaPortas cria) { CriaListaPortas() = std::move(cria); }

// pControladorConfiguracao is read in the initializer list, so the controller must exist before
// the dialog. The controls are left without model values; MostraValores fills them and FormShow
// decides which tabs are seen.
TpFrmAmbiente::TpFrmAmbiente(QWidget* owner) : QDialog(owner), m_modelo(pControladorConfiguracao->Ambiente)
{
    if (!pFrmAmbiente)
        pFrmAmbiente = this;
    pJanelaAmbiente = this;
    setObjectName(QStringLiteral("TpFrmAmbiente"));
    setWindowTitle(QStringLiteral("Ambiente"));
    // The pickers are function members, so they can be replaced without touching the handlers. An
    // empty path is what getOpenFileName returns on cancel, and AlteraLogo takes it as no change.
    EscolheLogo = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Logotipo"), QString(),
                                            QStringLiteral("Imagens (*.bmp *.jpg *.jpeg *.png)"));
    };
    EscolheCor = [this](QColor& cor) {
        // getColor starts on the present colour and gives an invalid one when cancelled; 'cor' is
        // then left as it was, and false tells eventFilter to change nothing.
        const QColor c = QColorDialog::getColor(cor, this);
        if (c.isValid())
            cor = c;
        return c.isValid();
    };
    TesteWorklist = new TTesteEco(this);
    TesteEnvio = new TTesteEco(this);

    auto* principal = new QVBoxLayout(this);
    pPageControl = new QTabWidget(this);
    pPageControl->setObjectName(QStringLiteral("pPageControl"));
    principal->addWidget(pPageControl);
    // The order of these calls fixes the tab numbers that FormShow uses: 1 for the defaults, 3 for
    // the limits, 5 for the integrator. A page put in between shifts them.
    pPageControl->addTab(PaginaServico(), QStringLiteral("Dados do Serviço"));
    pPageControl->addTab(PaginaPadroes(), QStringLiteral("Padrões do sistema"));
    pPageControl->addTab(PaginaDiarios(), QStringLiteral("Diários"));
    pPageControl->addTab(PaginaLimites(), QStringLiteral("Limites de Normalidade Padrão"));
    pPageControl->addTab(PaginaRelatorios(), QStringLiteral("Configuração de Relatórios"));
    pPageControl->addTab(PaginaIntegrador(), QStringLiteral("Integrador"));

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    pBotaoOk = Botao(this, "pBotaoOk", QStringLiteral("&Ok"));
    pBotaoCalcelar = Botao(this, "pBotaoCalcelar", QStringLiteral("&Cancelar"));
    rodape->addWidget(pBotaoOk);
    rodape->addWidget(pBotaoCalcelar);
    principal->addLayout(rodape);
    connect(pBotaoOk, &QPushButton::clicked, this, &TpFrmAmbiente::pBotaoOkClick);
    connect(pBotaoCalcelar, &QPushButton::clicked, this, &QDialog::reject);

    // Queued: the controller records the answer in the model first.
    connect(TesteWorklist, &TTesteEco::Concluido, this, [this] { MostraStatus(); }, Qt::QueuedConnection);
    connect(TesteEnvio, &TTesteEco::Concluido, this, [this] { MostraStatus(); }, Qt::QueuedConnection);
    resize(760, 600);
}

TpFrmAmbiente::~TpFrmAmbiente()
{
    // Each pointer is cleared only while it still names this dialog, so closing one window does
    // not wipe the pointer to another.
    if (pJanelaAmbiente == this)
        pJanelaAmbiente = nullptr;
    if (pFrmAmbiente == this)
        pFrmAmbiente = nullptr;
}

// ------------------------------------------------------------ pages

QWidget* TpFrmAmbiente::PaginaServico()
{
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("pTabSheetDadosServico"));
    auto* l = new QVBoxLayout(p);
    auto* f = new QFormLayout;
    pEditNomeServico = Campo(p, "pEditNomeServico", 40);
    pEditEnderecoServico = Campo(p, "pEditEnderecoServico", 60);
    pEditFoneServico = Campo(p, "pEditFoneServico", 20);
    pEditEmailServico = Campo(p, "pEditEmailServico", 40);
    f->addRow(QStringLiteral("Nome do Serviço :"), pEditNomeServico);
    f->addRow(QStringLiteral("Endereço :"), pEditEnderecoServico);
    f->addRow(QStringLiteral("Telefone :"), pEditFoneServico);
    f->addRow(QStringLiteral("E-mail :"), pEditEmailServico);
    l->addLayout(f);
    auto* logo = Grupo(p, QStringLiteral("Logotipo"));
    auto* ll = new QHBoxLayout(logo);
    pImagePanelLogo = new QLabel(logo);
    pImagePanelLogo->setObjectName(QStringLiteral("pImagePanelLogo"));
    // The fixed size is also the box MostraLogo scales the picture into, so the preview and the
    // advised 320 x 200 agree.
    pImagePanelLogo->setFixedSize(320, 200);
    pImagePanelLogo->setFrameShape(QFrame::Box);
    pImagePanelLogo->setAlignment(Qt::AlignCenter);
    pImagePanelLogo->setToolTip(QStringLiteral("Tamanho ideal : 320 x 200"));
    auto* botoes = new QVBoxLayout;
    pBotaoAlterarLogo = Botao(logo, "pBotaoAlterarLogo", QStringLiteral("&Alterar"));
    pBotaoExcluirLogo = Botao(logo, "pBotaoExcluirLogo", QStringLiteral("&Excluir"));
    botoes->addWidget(pBotaoAlterarLogo);
    botoes->addWidget(pBotaoExcluirLogo);
    botoes->addWidget(new QLabel(QStringLiteral("Tamanho ideal : 320 x 200"), logo));
    botoes->addStretch();
    ll->addWidget(pImagePanelLogo);
    ll->addLayout(botoes);
    l->addWidget(logo);
    l->addStretch();
    connect(pBotaoAlterarLogo, &QPushButton::clicked, this, &TpFrmAmbiente::AlteraLogo);
    // The logo leaves the model at once, not at Ok, because Le has no control to read it from.
    connect(pBotaoExcluirLogo, &QPushButton::clicked, this, [this] {
        m_modelo.ExcluiLogo();
        MostraLogo();
    });
    return p;
}

QWidget* TpFrmAmbiente::PaginaPadroes()
{
    pPageControlPadroes = new QTabWidget(this);
    pPageControlPadroes->setObjectName(QStringLiteral("pPageControlPadroes"));

    // "Sistema"
    QWidget* sistema = Pagina(pPageControlPadroes, QStringLiteral("Sistema"), "pTabSheetSistema");
    auto* ls = new QGridLayout(sistema);
    auto* protocolos = Grupo(sistema, QStringLiteral("Protocolos padrão"));
    auto* fp = new QFormLayout(protocolos);
    pComboBoxProtocoloPadrao = Lista(protocolos, "pComboBoxProtocoloPadrao");
    pComboBoxMapaDefault = Lista(protocolos, "pComboBoxMapaDefault");
    fp->addRow(QStringLiteral("MRPA"), pComboBoxProtocoloPadrao);
    fp->addRow(QStringLiteral("MAPA"), pComboBoxMapaDefault);
    ls->addWidget(protocolos, 0, 0);
    auto* usuario = Grupo(sistema, QStringLiteral("Usuário padrão"));
    pComboBoxUsuarioPadrao = Lista(usuario, "pComboBoxUsuarioPadrao");
    (new QVBoxLayout(usuario))->addWidget(pComboBoxUsuarioPadrao);
    ls->addWidget(usuario, 1, 0);
    pGroupResponsavelPadrao = Grupo(sistema, QStringLiteral("Responsável padrão"), "pGroupResponsavelPadrao");
    pComboBoxResponsavelPadrao = Lista(pGroupResponsavelPadrao, "pComboBoxResponsavelPadrao");
    (new QVBoxLayout(pGroupResponsavelPadrao))->addWidget(pComboBoxResponsavelPadrao);
    ls->addWidget(pGroupResponsavelPadrao, 2, 0);
    pCheckBoxAutoLogin = Marca(sistema, "pCheckBoxAutoLogin", QStringLiteral("Login automático"));
    pCheckBoxMostraListaVariaviesExame = Marca(sistema, "pCheckBoxMostraListaVariaviesExame",
                                               QStringLiteral("Mostra lista de variáveis do exame no Laudo"));
    pCheckBoxGraficoThumb = Marca(sistema, "pCheckBoxGraficoThumb",
                                  QStringLiteral("Mostrar Gráfico em uma tela com Thumbnails"));
    ls->addWidget(pCheckBoxAutoLogin, 3, 0);
    ls->addWidget(pCheckBoxMostraListaVariaviesExame, 4, 0);
    ls->addWidget(pCheckBoxGraficoThumb, 5, 0);
    auto* itb = Grupo(sistema, QStringLiteral(" Métodos ITB - Índice Tornozelo Braquial "));
    pRadioGroupMetodoMedidaITB = Radios(itb, "pRadioGroupMetodoMedidaITB",
                                        {QStringLiteral("Doppler"), QStringLiteral("Microlife BP-3AC-1 MAM")});
    ls->addWidget(itb, 0, 1, 2, 1);
    // Row 6 has no widget and takes the spare height, which keeps the rows above packed at the
    // top.
    ls->setRowStretch(6, 1);

    // "Gravadores"
    QWidget* gravadores = Pagina(pPageControlPadroes, QStringLiteral("Gravadores"), "pTabSheetGravadores");
    auto* lg = new QGridLayout(gravadores);
    auto* mrpa = Grupo(gravadores, QStringLiteral("Padrões do Gravador de MRPA"));
    auto* lmr = new QVBoxLayout(mrpa);
    pCheckBoxAvisoMonitorIniciadoMRPA = Marca(mrpa, "pCheckBoxAvisoMonitorIniciadoMRPA",
                                              QStringLiteral("Mostrar mensagem gravador já inicializado"));
    pCheckBoxMarcarMedidaConsultorioMRPA = Marca(mrpa, "pCheckBoxMarcarMedidaConsultorioMRPA",
                                                 QStringLiteral("Marcar medida(s) do primeiro dia como consultório"));
    pCheckBoxApagarDadosMonitorMRPA = Marca(mrpa, "pCheckBoxApagarDadosMonitorMRPA",
                                            QStringLiteral("Apagar dados do gravador na inicialização"));
    pCheckBoxImprimirDiarioMRPA =
        Marca(mrpa, "pCheckBoxImprimirDiarioMRPA", QStringLiteral("Perguntar se deseja  imprimir o diário"));
    for (QWidget* w : std::initializer_list<QWidget*>{pCheckBoxAvisoMonitorIniciadoMRPA,
                                                      pCheckBoxMarcarMedidaConsultorioMRPA,
                                                      pCheckBoxApagarDadosMonitorMRPA, pCheckBoxImprimirDiarioMRPA})
        lmr->addWidget(w);
    lg->addWidget(mrpa, 0, 0);
    auto* mapa = Grupo(gravadores, QStringLiteral("Padrões do Gravador de MAPA"));
    auto* lma = new QFormLayout(mapa);
    pCheckBoxAvisoMonitorIniciadoMAPA = Marca(mapa, "pCheckBoxAvisoMonitorIniciadoMAPA",
                                              QStringLiteral("Mostrar mensagem gravador já inicializado"));
    pCheckBoxImprimirDiarioMAPA =
        Marca(mapa, "pCheckBoxImprimirDiarioMAPA", QStringLiteral("Perguntar se deseja  imprimir o diário"));
    // The model keeps list positions, not texts: 2 is "Grande" here, and in the pressure list
    // below 3 is "260 mmHg" (200 + 3 x 20). Inserting an item in the middle would change what
    // stored values mean.
    pComboBoxTipoManguito = Lista(mapa, "pComboBoxTipoManguito",
                                  {QStringLiteral("Automático"), QStringLiteral("Normal"), QStringLiteral("Grande"),
                                   QStringLiteral("Infantil")});
    pComboBoxPressaoMaxima = Lista(mapa, "pComboBoxPressaoMaxima",
                                   {QStringLiteral("200 mmHg"), QStringLiteral("220 mmHg"), QStringLiteral("240 mmHg"),
                                    QStringLiteral("260 mmHg"), QStringLiteral("280 mmHg"), QStringLiteral("300 mmHg")});
    pCheckBoxMostrarMedidas =
        Marca(mapa, "pCheckBoxMostrarMedidas", QStringLiteral("Mostrar Medidas e/ou Emitir Bips ?"));
    lma->addRow(pCheckBoxAvisoMonitorIniciadoMAPA);
    lma->addRow(pCheckBoxImprimirDiarioMAPA);
    lma->addRow(QStringLiteral("Tipo de Manguito:"), pComboBoxTipoManguito);
    lma->addRow(QStringLiteral("Pressão Máxima:"), pComboBoxPressaoMaxima);
    lma->addRow(pCheckBoxMostrarMedidas);
    lg->addWidget(mapa, 0, 1);
    // One row for each recorder, in the order of m_modelo.Gravadores: Mostra and Le pair them by
    // index alone, so the rows cannot be reordered here by themselves.
    struct TGravadorTela {
        const char* grupo;
        const char* marca;
        const char* porta;
        const char* legenda;
        bool visivel;
    };
    const TGravadorTela telas[] = {
        {"Rerovuru", "pCheckBoxABMP04Habilitado", "pComboBoxPortaABPM04", "Utilizar gravador Rerovuru RIVO-04/05", true},
        {"Rerovuru", "pCheckBoxBlueBP05Habilitado", "pComboBoxPortaBlueBP05", "Utilizar gravador Rerovuru ZozaDO-05",
         false},
        {"Velantis 58317", "pCheckBox58317Habilitado", "pComboBoxPorta58317", "Utilizar gravador Velantis 58317", false},
        {"Velantis", "pCheckBoxKD5093Habilitado", "pComboBoxPortaKD5093", "Utilizar gravador Velantis 5093", true},
    };
    // Recorders marked not visible are built too: Mostra and Le visit all four and need a check
    // box and a combo for each.
    for (int g = 0; g < 4; ++g) {
        auto* grupo = Grupo(gravadores, QString::fromUtf8(telas[g].grupo));
        auto* lgr = new QHBoxLayout(grupo);
        pCheckBoxGravador[size_t(g)] = Marca(grupo, telas[g].marca, QString::fromUtf8(telas[g].legenda));
        if (CriaListaPortas()) {
            // The registered factory makes the combo and this code names it at once, so the
            // factory must not return null. The box goes in as the parent. Without a factory a
            // plain list serves; Mostra fills either kind with the ports.
            pComboBoxPorta[size_t(g)] = CriaListaPortas()(grupo);
            pComboBoxPorta[size_t(g)]->setObjectName(QLatin1String(telas[g].porta));
        } else {
            pComboBoxPorta[size_t(g)] = Lista(grupo, telas[g].porta);
        }
        pComboBoxPorta[size_t(g)]->setMinimumWidth(140);
        lgr->addWidget(pCheckBoxGravador[size_t(g)]);
        lgr->addWidget(pComboBoxPorta[size_t(g)]);
        grupo->setVisible(telas[g].visivel);
        lg->addWidget(grupo, 1 + g, 0, 1, 2);
    }
    lg->setRowStretch(5, 1);

    // "Avaliação da Função Renal"
    QWidget* afr = Pagina(pPageControlPadroes, QStringLiteral("Avaliação da Função Renal"), "pTabSheetAFR");
    auto* tabelas = Grupo(afr, QStringLiteral("Tabelas de Avaliação da Função Renal"));
    auto* lt = new QVBoxLayout(tabelas);
    pCheckBoxCockroft = Marca(tabelas, "pCheckBoxCockroft", QStringLiteral("Cockcroft"));
    pCheckBoxSanaka = Marca(tabelas, "pCheckBoxSanaka", QStringLiteral("Sanaka"));
    // A fixed display: checked, disabled and kept in a local, since neither Mostra nor Le handles
    // it. The table has no setting in this dialog.
    QCheckBox* mdrd = Marca(tabelas, "pCheckBoxMDRD", QStringLiteral("MDRD ** A tabela é obrigatória"));
    mdrd->setChecked(true);
    mdrd->setEnabled(false);
    lt->addWidget(pCheckBoxCockroft);
    lt->addWidget(pCheckBoxSanaka);
    lt->addWidget(mdrd);
    auto* la = new QVBoxLayout(afr);
    la->addWidget(tabelas);
    la->addStretch();

    // "Dicom"
    QWidget* dicom = Pagina(pPageControlPadroes, QStringLiteral("Dicom"), "pTabSheetDicom");
    auto* ld = new QGridLayout(dicom);
    // Builds one server's box and hands the controls back through references to the member
    // pointers, so the same code serves both servers. 'nomes' must hold seven names in the order
    // used here: host, port, local and called entity, on light, off light, test button.
    auto servidor = [this, dicom](const QString& titulo, const QString& legenda, QLineEdit*& host, QLineEdit*& porta,
                                  QLineEdit*& local, QLineEdit*& alvo, QLabel*& on, QLabel*& off,
                                  QPushButton*& testar, const char* nomes[7]) {
        auto* g = Grupo(dicom, titulo);
        auto* f = new QFormLayout(g);
        host = Campo(g, nomes[0], 59);
        porta = CampoNumerico(g, nomes[1], 6);
        porta->setFixedWidth(70);
        local = Campo(g, nomes[2], 59);
        alvo = Campo(g, nomes[3], 59);
        f->addRow(legenda, host);
        f->addRow(QStringLiteral("Porta"), porta);
        f->addRow(QStringLiteral("Local Application Entity"), local);
        f->addRow(QStringLiteral("Called Application Entity"), alvo);
        auto* status = new QHBoxLayout;
        on = Luz(g, nomes[4], true);
        off = Luz(g, nomes[5], false);
        testar = Botao(g, nomes[6], QStringLiteral("Testar"));
        status->addWidget(new QLabel(QStringLiteral("Status do Servidor:"), g));
        status->addWidget(on);
        status->addWidget(off);
        status->addStretch();
        status->addWidget(testar);
        f->addRow(status);
        return g;
    };
    const char* nomesWorklist[7] = {"pDBEditServidorWorklist", "pDBEditPortaWorklist", "pDBEditLocalAEWorklist",
                                    "pDBEditTargetAEWorklist", "pImgStatusWorklistOn", "pImgStatusWorklistOff",
                                    "pButtonTestarWorklist"};
    const char* nomesEnvio[7] = {"pDBEditServidorEnvio", "pDBEditPortaEnvio", "pDBEditLocalAEEnvio",
                                 "pDBEditTargetAEEnvio", "pImgStatusEnvioOn", "pImgStatusEnvioOff", "pButtonTestaEnvio"};
    ld->addWidget(servidor(QStringLiteral("Servidor Worklist"), QStringLiteral("Servidor para solicitação da Worklist"),
                           pDBEditServidorWorklist, pDBEditPortaWorklist, pDBEditLocalAEWorklist,
                           pDBEditTargetAEWorklist, pImgStatusWorklistOn, pImgStatusWorklistOff,
                           pButtonTestarWorklist, nomesWorklist),
                  0, 0, 1, 2);
    ld->addWidget(servidor(QStringLiteral("Servidor de Envio"), QStringLiteral("Servidor para envio dos dados"),
                           pDBEditServidorEnvio, pDBEditPortaEnvio, pDBEditLocalAEEnvio, pDBEditTargetAEEnvio,
                           pImgStatusEnvioOn, pImgStatusEnvioOff, pButtonTestaEnvio, nomesEnvio),
                  1, 0, 1, 2);
    pCheckBoxApagarArquivos = Marca(dicom, "pCheckBoxApagarArquivos", QStringLiteral("Apagar arquivos após envio"));
    ld->addWidget(pCheckBoxApagarArquivos, 2, 0);
    auto* encapsulamento = Grupo(dicom, QStringLiteral("Encapsulamento"));
    pRadioGroupTipoDeEncapsulamentoDicom = Radios(encapsulamento, "pRadioGroupTipoDeEncapsulamentoDicom",
                                                  {QStringLiteral("JPEG"), QStringLiteral("PDF")}, true);
    ld->addWidget(encapsulamento, 2, 1);
    ld->setRowStretch(3, 1);
    // Le comes first so that the test uses what is typed now, before any Ok. MostraStatus then
    // refreshes the lights and disables the button while a test is under way; the queued Concluido
    // calls it again when the test ends.
    connect(pButtonTestarWorklist, &QPushButton::clicked, this, [this] {
        Le();
        pControladorConfiguracao->TestaServidorWorklist(*TesteWorklist, m_modelo.ServidorWorklist,
                                                         m_modelo.PortaWorklist, m_modelo.LocalAEWorklist,
                                                         m_modelo.TargetAEWorklist);
        MostraStatus();
    });
    connect(pButtonTestaEnvio, &QPushButton::clicked, this, [this] {
        Le();
        pControladorConfiguracao->TestaServidorEnvio(*TesteEnvio, m_modelo.ServidorEnvio, m_modelo.PortaEnvio,
                                                     m_modelo.LocalAEEnvio, m_modelo.TargetAEEnvio);
        MostraStatus();
    });
    return pPageControlPadroes;
}

QWidget* TpFrmAmbiente::PaginaDiarios()
{
    pPageControlDiarios = new QTabWidget(this);
    pPageControlDiarios->setObjectName(QStringLiteral("pPageControlDiarios"));
    // Builds one diary page. 'sufixo' is empty for MAPA and "MRPA" for MRPA, and it does double
    // duty: it goes to the toolbar, and it tells the click handler which kind of diary to preview.
    auto diario = [this](const QString& titulo, const char* nomePagina, const char* nomeEditor, const QString& sufixo,
                         const char* nomeVisualizar, QTextEdit*& editor, TBarraFormatacao*& barra,
                         QPushButton*& visualizar) {
        QWidget* p = Pagina(pPageControlDiarios, titulo, nomePagina);
        auto* l = new QVBoxLayout(p);
        barra = new TBarraFormatacao(sufixo, p);
        visualizar = Botao(p, nomeVisualizar, QStringLiteral("Visualizar"));
        visualizar->setToolTip(QStringLiteral("Visualizar Diário"));
        // Enabled once the program hands the diary print over (FormShow).
        visualizar->setEnabled(false);
        // 'editor' refers to a member pointer that is set only further down. Capturing it by
        // reference makes the click read the finished editor; a copy taken here would hold the
        // pointer from before its creation.
        connect(visualizar, &QPushButton::clicked, this, SobGuarda([this, &editor, sufixo] {
                    // The preview gets 1 for MAPA and 0 for MRPA, plus the editor's present
                    // content as RTF, edits not yet confirmed included.
                    if (VisualizaDiario)
                        VisualizaDiario(sufixo.isEmpty() ? 1 : 0, rtf::GravaRtf(*editor->document()));
                }));
        auto* topo = new QHBoxLayout;
        topo->addWidget(barra);
        topo->addStretch();
        topo->addWidget(visualizar);
        editor = new QTextEdit(p);
        editor->setObjectName(QLatin1String(nomeEditor));
        editor->setAcceptRichText(true);
        barra->AjustaEditor(editor);
        l->addLayout(topo);
        l->addWidget(editor);
    };
    diario(QStringLiteral("MAPA"), "pTabSheetDiarioMAPA", "pRichEditMAPA", QString(), "pBotaoVisualizarDiarioMAPA",
           pRichEditMAPA, pToolBarMAPA, pBotaoVisualizarDiarioMAPA);
    diario(QStringLiteral("MRPA"), "pTabSheetDiarioMRPA", "pRichEditMRPA", QStringLiteral("MRPA"),
           "pBotaoVisualizarDiarioMRPA", pRichEditMRPA, pToolBarMRPA, pBotaoVisualizarDiarioMRPA);
    return pPageControlDiarios;
}

QWidget* TpFrmAmbiente::PaginaLimites()
{
    pPageControlLimites = new QTabWidget(this);
    pPageControlLimites->setObjectName(QStringLiteral("pPageControlLimites"));
    QWidget* mapa = Pagina(pPageControlLimites, QStringLiteral("Limites para exames de MAPA"), "pTabSheetLimitesMAPA");
    QWidget* mrpa = Pagina(pPageControlLimites, QStringLiteral("Limites para exames de MRPA"), "pTabSheetLimitesMRPA");
    auto* lmapa = new QHBoxLayout;
    auto* lmrpa = new QHBoxLayout;
    for (auto [pagina, linha] : {std::pair{mapa, lmapa}, std::pair{mrpa, lmrpa}}) {
        auto* v = new QVBoxLayout(pagina);
        v->addLayout(linha);
        v->addStretch();
    }
    // 'g' is both the index into Limites and the one Mostra and Le use on m_modelo.Limites.
    // Pointers have to be stored for all four groups and six fields, since those loops do not test
    // for gaps.
    auto grupo = [this](QWidget* pai, const QString& titulo, int g) {
        auto* box = Grupo(pai, titulo);
        auto* l = new QGridLayout(box);
        l->addWidget(new QLabel(QStringLiteral("PAS"), box), 0, 1);
        l->addWidget(new QLabel(QStringLiteral("PAD"), box), 0, 2);
        l->addWidget(new QLabel(QStringLiteral("FP"), box), 0, 3);
        l->addWidget(new QLabel(QStringLiteral("Maior"), box), 1, 0);
        l->addWidget(new QLabel(QStringLiteral("Menor"), box), 2, 0);
        // In TLimites' order: upper and lower of PAS, then PAD, then FP.
        for (int k = 0; k < 6; ++k) {
            // The object name comes from the model, and pBotaoOkClick looks up a refused field by
            // object name. Three digits are the most the box takes, so 999 is the largest entry.
            QLineEdit* e = CampoNumerico(box, qPrintable(TModeloAmbiente::NomeCampoLimite(g, k)), 3);
            e->setFixedWidth(48);
            Limites[size_t(g)][size_t(k)] = e;
            // Even 'k' is an upper limit and odd a lower one; k / 2 picks the column. k = 3 gives
            // row 2, column 2: the lower PAD.
            l->addWidget(e, 1 + k % 2, 1 + k / 2);
        }
        return box;
    };
    lmapa->addWidget(grupo(mapa, QStringLiteral("Vigília"), TModeloAmbiente::LimitesVigilia));
    lmapa->addWidget(grupo(mapa, QStringLiteral("Sono"), TModeloAmbiente::LimitesSono));
    lmapa->addWidget(grupo(mapa, QStringLiteral("24h"), TModeloAmbiente::LimitesMAPA24h));
    lmrpa->addWidget(grupo(mrpa, QStringLiteral("Limites"), TModeloAmbiente::LimitesMRPA));
    lmrpa->addStretch();
    return pPageControlLimites;
}

// 'k' is 1 for MAPA and 0 for MRPA, the slot in Relatorios; 'sufixo' is the tab title and the
// ending of object names, so the two arguments have to agree.
QWidget* TpFrmAmbiente::PaginaRelatorio(int k, const QString& sufixo)
{
    const bool mapa = k == 1;
    QWidget* p = Pagina(pPageControlRelatorios, sufixo, mapa ? "pTabSheetRelatorioMAPA" : "pTabSheetRelatorioMRPA");
    TPaginaRelatorio& r = Relatorios[size_t(k)];
    auto* l = new QGridLayout(p);
    auto* opcoes = Grupo(p, QStringLiteral("Opções para o Relatório"));
    auto* lo = new QHBoxLayout(opcoes);
    auto* graficos = Grupo(opcoes, QStringLiteral("Gráficos do Exame"));
    auto* dados = Grupo(opcoes, QStringLiteral("Dados do Exame"));
    auto* lgr = new QVBoxLayout(graficos);
    auto* lda = new QVBoxLayout(dados);
    lo->addWidget(dados);
    lo->addWidget(graficos);
    // MRPA stops before OpDescensoAscenso, so it gets no boxes for that option and those after it.
    // Their places in r.opcoes are not set here, and Mostra and Le test each pointer for that
    // reason.
    const int quantidade = mapa ? QuantidadeOpcoesRelatorio : OpDescensoAscenso;
    for (int i = 0; i < quantidade; ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(kLegendasOpcoes[i]), opcoes);
        c->setObjectName(NomeOpcao(i, mapa));
        r.opcoes[size_t(i)] = c;
        // Trends through load percentages are one unbroken range of graphs; evolution, IARA and
        // the hourly mean lie outside it and are named one by one. The rest go to the exam data
        // column.
        const bool grafico = (i >= OpTendenciasTotal && i <= OpCargasPressoricasTotalEPeriodos) || i == OpEvolucao
                             || i == OpIARA || i == OpMediaHoraria;
        (grafico ? lgr : lda)->addWidget(c);
    }
    lgr->addStretch();
    lda->addStretch();
    l->addWidget(opcoes, 0, 0, 3, 1);
    // Returns the box, for placing in the grid, together with its button group, for reading the
    // choice. The ids follow the order of the texts, so "Não" is 0 and "Sim" is 1.
    auto radios = [&](const QString& titulo, const QString& nome, const QStringList& itens) {
        auto* g = Grupo(p, titulo);
        return std::make_pair(g, Radios(g, qPrintable(nome), itens));
    };
    auto [g1, todas] = radios(QStringLiteral("Quais Medidas Imprimir ?"), QStringLiteral("pRadioGroupTodasMedidas") + sufixo,
                              {QStringLiteral("Somente Medidas Válidas"),
                               QStringLiteral("Imprimir todas as medidas do exame")});
    auto [g2, hachurados] =
        radios(QStringLiteral("Imprimir Gráficos ?"), QStringLiteral("pRadioGroupGraficosHachurados") + sufixo,
               {QStringLiteral("Sólidos"), QStringLiteral("Hachurados")});
    auto [g3, abaixo] = radios(QStringLiteral("Imprimir Abaixo dos Limites ?"),
                               QStringLiteral("pRadioGroupImprimirAbaixoDosLimites") + sufixo,
                               {QStringLiteral("Não"), QStringLiteral("Sim")});
    auto [g4, assinatura] = radios(QStringLiteral("Imprimir Assinatura Digitalizada ?"),
                                   QStringLiteral("pRadioGroupImprimirAssinaturaDigitalizada") + sufixo,
                                   {QStringLiteral("Não"), QStringLiteral("Sim")});
    r.todasMedidas = todas;
    r.hachurados = hachurados;
    r.abaixo = abaixo;
    r.assinatura = assinatura;
    l->addWidget(g1, 0, 1);
    l->addWidget(g2, 1, 1);
    l->addWidget(g3, 2, 1);
    l->addWidget(g4, 3, 1);
    auto* cores = Grupo(p, mapa ? QStringLiteral("Cores Gráficos Distribuição de Percentual e Média Horária")
                                : QStringLiteral("Cores Gráficos Distribuição de Percentual"));
    auto* lc = new QHBoxLayout(cores);
    const char* const nomes[] = {"pCorCargaNormal", "pCorCargaAcimaNormal", "pCorCargaAbaixoNormal"};
    const char* const legendas[] = {"Normal", "Acima do Normal", "Abaixo do Normal"};
    // Normal, above, below: the same order as the colour arrays in MostraCores and eventFilter,
    // which find a colour by this index.
    for (int c = 0; c < 3; ++c) {
        auto* forma = new QLabel(cores);
        forma->setObjectName(QLatin1String(nomes[c]) + sufixo);
        forma->setFixedSize(28, 20);
        forma->setFrameShape(QFrame::Box);
        forma->setAutoFillBackground(true);
        forma->setCursor(Qt::PointingHandCursor);
        // A QLabel has no click signal, so the dialog watches the swatch's events and eventFilter
        // opens the colour picker.
        forma->installEventFilter(this);
        r.cores[size_t(c)] = forma;
        lc->addWidget(forma);
        lc->addWidget(new QLabel(QString::fromUtf8(legendas[c]), cores));
    }
    lc->addStretch();
    l->addWidget(cores, 3, 0);
    return p;
}

QWidget* TpFrmAmbiente::PaginaRelatorios()
{
    pPageControlRelatorios = new QTabWidget(this);
    pPageControlRelatorios->setObjectName(QStringLiteral("pPageControlRelatorios"));
    // The calls set the tab order, MAPA first, while the record index runs the other way: tab 0 is
    // Relatorios[1].
    PaginaRelatorio(1, QStringLiteral("MAPA"));
    PaginaRelatorio(0, QStringLiteral("MRPA"));
    return pPageControlRelatorios;
}

QWidget* TpFrmAmbiente::PaginaIntegrador()
{
    // This page is built although FormShow hides its tab: Mostra writes to its four controls and
    // Le reads them back without asking whether they can be seen.
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("pTabSheetIntegrador"));
    auto* f = new QFormLayout(p);
    pCheckBoxIntegradorAtivado = Marca(p, "pCheckBoxIntegradorAtivado", QStringLiteral("Ativado ?"));
    pEditPortaIntegradorLocal = CampoNumerico(p, "pEditPortaIntegradorLocal", 20);
    pEditIPIntegradorRemoto = Campo(p, "pEditIPIntegradorRemoto", 40);
    pEditPortaIntegradorRemoto = CampoNumerico(p, "pEditPortaIntegradorRemoto", 60);
    f->addRow(pCheckBoxIntegradorAtivado);
    f->addRow(QStringLiteral("Porta do Servidor Local :"), pEditPortaIntegradorLocal);
    f->addRow(QStringLiteral("IP do Servidor Integrador :"), pEditIPIntegradorRemoto);
    f->addRow(QStringLiteral("Porta do Servidor Integrador :"), pEditPortaIntegradorRemoto);
    return p;
}

// --------------------------------------------------- model ↔ controls

void TpFrmAmbiente::MostraLogo()
{
    // Missing data and data that cannot be decoded are treated alike: both end in a null image and
    // the text "Sem logotipo".
    const QImage imagem = m_modelo.Logo.isEmpty() ? QImage() : QImage::fromData(m_modelo.Logo);
    if (imagem.isNull()) {
        pImagePanelLogo->setPixmap(QPixmap());
        pImagePanelLogo->setText(QStringLiteral("Sem logotipo"));
    } else {
        // A QLabel holds either text or a picture, and setting one clears the other. The text goes
        // first; the other way round the picture would be lost.
        pImagePanelLogo->setText(QString());
        // Scaled to fit inside the fixed label with its proportions kept: 640 x 200 becomes 320 x
        // 100. This is for the preview alone; m_modelo.Logo is not touched.
        pImagePanelLogo->setPixmap(
            QPixmap::fromImage(imagem).scaled(pImagePanelLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

// The model changes only after the file has been read, so a cancelled picker or an unreadable file
// leaves the old logo in place. A new logo does not wait for Ok.
void TpFrmAmbiente::AlteraLogo()
{
    const QString arquivo = EscolheLogo ? EscolheLogo() : QString();
    if (arquivo.isEmpty())
        return;
    QImageReader leitor(arquivo);
    QImage imagem;
    if (!leitor.read(&imagem)) {
        MostraMensagem(QStringLiteral("Não foi possível abrir a imagem selecionada."), QStringLiteral("Pressoria"),
                       TIconeMensagem::Erro);
        return;
    }
    // Stored as a bitmap, as the reports read it.
    m_modelo.AlteraLogo(ImagemComoBmp(imagem));
    MostraLogo();
}

// Repaints the six swatches from the model, after a colour choice and when Mostra loads the report
// pages. The colour order is normal, above, below, as in PaginaRelatorio.
void TpFrmAmbiente::MostraCores()
{
    for (int k = 0; k < 2; ++k) {
        const TRelatorioAmbiente& r = k == 0 ? m_modelo.RelatorioMRPA : m_modelo.RelatorioMAPA;
        const int cores[] = {r.corNormal, r.corAcimaNormal, r.corAbaixoNormal};
        for (int c = 0; c < 3; ++c) {
            QLabel* forma = Relatorios[size_t(k)].cores[size_t(c)];
            QPalette p = forma->palette();
            p.setColor(QPalette::Window, cor::ParaQColor(cores[c]));
            forma->setPalette(p);
            // A style sheet on the program can override the palette, so the colour is also set as
            // the label's own sheet; name() gives it as #rrggbb.
            forma->setStyleSheet(QStringLiteral("background-color: %1;").arg(cor::ParaQColor(cores[c]).name()));
        }
    }
}

void TpFrmAmbiente::keyPressEvent(QKeyEvent* evento)
{
    // Shift+F11, Shift alone (the controls pass F11 on): the telemedicine
    // settings, over this dialog's copy.
    if (evento->key() == Qt::Key_F11 && evento->modifiers() == Qt::ShiftModifier) {
        AbreConfigTelemedicina(m_modelo.Telemedicina, this);
        return;
    }
    // Other keys go on to QDialog, which rejects on Esc. The modifiers are compared whole, so
    // Ctrl+Shift+F11 lands here too.
    QDialog::keyPressEvent(evento);
}

// Serves the colour swatches, for which PaginaRelatorio installs it. A press on one is consumed by
// returning true, even when the picker is cancelled; other objects and events go on to QDialog.
bool TpFrmAmbiente::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonPress)
        for (int k = 0; k < 2; ++k)
            for (int c = 0; c < 3; ++c)
                if (objeto == Relatorios[size_t(k)].cores[size_t(c)]) {
                    // 'r' is a reference and 'cores' holds addresses, so the chosen colour is
                    // written straight into the model; 'c' picks normal, above or below.
                    TRelatorioAmbiente& r = k == 0 ? m_modelo.RelatorioMRPA : m_modelo.RelatorioMAPA;
                    int* cores[] = {&r.corNormal, &r.corAcimaNormal, &r.corAbaixoNormal};
                    QColor escolhida = cor::ParaQColor(*cores[c]);
                    if (EscolheCor && EscolheCor(escolhida)) {
                        *cores[c] = int(cor::DeQColor(escolhida));
                        MostraCores();
                    }
                    return true;
                }
    return QDialog::eventFilter(objeto, evento);
}

// A status of 1 shows the green light, 0 the red one, and any other value neither. Runs from
// Mostra, after a test is asked for and when it ends.
void TpFrmAmbiente::MostraStatus()
{
    pImgStatusWorklistOn->setVisible(m_modelo.StatusWorklist == 1);
    pImgStatusWorklistOff->setVisible(m_modelo.StatusWorklist == 0);
    pImgStatusEnvioOn->setVisible(m_modelo.StatusEnvio == 1);
    pImgStatusEnvioOff->setVisible(m_modelo.StatusEnvio == 0);
    // Without a DICOM echo handed over (and while a test runs) no test starts.
    pButtonTestarWorklist->setEnabled(TesteWorklist->Disponivel());
    pButtonTestaEnvio->setEnabled(TesteEnvio->Disponivel());
}

// Copies the model into the controls through helpers that block change signals. It overwrites what
// the user typed, so it serves to load, not to refresh a dialog in use. Lists are filled together
// with their index, because an index means nothing before its items are in.
void TpFrmAmbiente::Mostra()
{
    const TModeloAmbiente& m = m_modelo;
    MostraTexto(pEditNomeServico, m.NomeServico);
    MostraTexto(pEditEnderecoServico, m.EnderecoServico);
    MostraTexto(pEditFoneServico, m.FoneServico);
    MostraTexto(pEditEmailServico, m.EmailServico);
    MostraLogo();

    MostraLista(pComboBoxProtocoloPadrao, m.ProtocolosMRPA, m.IndiceProtocoloMRPA);
    MostraLista(pComboBoxMapaDefault, m.ProtocolosMAPA, m.IndiceProtocoloMAPA);
    MostraLista(pComboBoxUsuarioPadrao, m.Usuarios, m.IndiceUsuarioPadrao);
    // Both user combos share one list and differ in the index, so a user's position means the same
    // in each.
    MostraLista(pComboBoxResponsavelPadrao, m.Usuarios, m.IndiceResponsavelPadrao);
    MostraMarca(pCheckBoxAutoLogin, m.AutoLogin);
    MostraMarca(pCheckBoxMostraListaVariaviesExame, m.MostrarListaVariaveisExame);
    MostraMarca(pCheckBoxGraficoThumb, m.MostrarGraficosThumb);
    MostraRadio(pRadioGroupMetodoMedidaITB, m.MetodoITB);
    pGroupResponsavelPadrao->setVisible(m.ResponsavelVisivel);
    pCheckBoxAutoLogin->setVisible(m.AutoLoginVisivel);
    pComboBoxUsuarioPadrao->setEnabled(m.UsuariosHabilitados);
    pComboBoxResponsavelPadrao->setEnabled(m.UsuariosHabilitados);
    pCheckBoxAutoLogin->setEnabled(m.UsuariosHabilitados);

    MostraMarca(pCheckBoxCockroft, m.Cockcroft);
    MostraMarca(pCheckBoxSanaka, m.Sanaka);

    MostraMarca(pCheckBoxAvisoMonitorIniciadoMRPA, m.AvisoMonitorIniciadoMRPA);
    MostraMarca(pCheckBoxMarcarMedidaConsultorioMRPA, m.MarcarMedidaConsultorioMRPA);
    MostraMarca(pCheckBoxApagarDadosMonitorMRPA, m.ApagarDadosMonitorMRPA);
    MostraMarca(pCheckBoxImprimirDiarioMRPA, m.ImprimirDiarioMRPA);
    MostraMarca(pCheckBoxAvisoMonitorIniciadoMAPA, m.AvisoMonitorIniciadoMAPA);
    MostraMarca(pCheckBoxImprimirDiarioMAPA, m.ImprimirDiarioMAPA);
    // These two lists have fixed items from PaginaPadroes, so only the index is shown; one out of
    // range leaves the combo blank and Le then reads -1.
    MostraIndice(pComboBoxTipoManguito, m.TipoManguito);
    MostraIndice(pComboBoxPressaoMaxima, m.PressaoMaxima);
    MostraMarca(pCheckBoxMostrarMedidas, m.MostrarMedidas);
    // Each recorder's combo gets the same port list, with its own position in it. If its index is
    // outside that list, no port is shown.
    for (size_t g = 0; g < 4; ++g) {
        MostraMarca(pCheckBoxGravador[g], m.Gravadores[g].habilitado);
        MostraLista(pComboBoxPorta[g], m.Portas, m.Gravadores[g].indicePorta);
    }

    MostraTexto(pDBEditServidorWorklist, m.ServidorWorklist);
    MostraTexto(pDBEditPortaWorklist, m.PortaWorklist);
    MostraTexto(pDBEditLocalAEWorklist, m.LocalAEWorklist);
    MostraTexto(pDBEditTargetAEWorklist, m.TargetAEWorklist);
    MostraTexto(pDBEditServidorEnvio, m.ServidorEnvio);
    MostraTexto(pDBEditPortaEnvio, m.PortaEnvio);
    MostraTexto(pDBEditLocalAEEnvio, m.LocalAEEnvio);
    MostraTexto(pDBEditTargetAEEnvio, m.TargetAEEnvio);
    MostraMarca(pCheckBoxApagarArquivos, m.ApagarArquivos);
    MostraRadio(pRadioGroupTipoDeEncapsulamentoDicom, m.Encapsulamento);
    MostraStatus();

    // Diaries: loaded, and not modified until the user edits them.
    for (auto [editor, texto] : {std::pair{pRichEditMAPA, &m.DiarioMAPA}, std::pair{pRichEditMRPA, &m.DiarioMRPA}}) {
        // Starts from an empty document, so text from an earlier Mostra does not remain. The pair
        // holds a pointer to the model's text, which avoids copying it.
        editor->clear();
        rtf::CarregaTexto(*texto, *editor->document());
        // Loading marks the document as modified. Without this reset Le would take the untouched
        // diary as edited, write it out as new RTF and set DiarioMAPAModificado or its MRPA twin.
        editor->document()->setModified(false);
    }

    // Both sides use one field order: k = 4 is the upper FP limit in Campo and in the grid.
    for (size_t g = 0; g < 4; ++g)
        for (size_t k = 0; k < 6; ++k)
            MostraTexto(Limites[g][k], m.Limites[g].Campo(int(k)));

    for (size_t k = 0; k < 2; ++k) {
        const TRelatorioAmbiente& r = k == 0 ? m.RelatorioMRPA : m.RelatorioMAPA;
        TPaginaRelatorio& p = Relatorios[k];
        // A null pointer marks an option this page does not offer; MRPA leaves out those from
        // OpDescensoAscenso on.
        for (size_t i = 0; i < p.opcoes.size(); ++i)
            if (p.opcoes[i])
                MostraMarca(p.opcoes[i], r.opcoes[i]);
        p.opcoes[OpDadosExame]->setEnabled(m.DadosExameHabilitado);
        MostraRadio(p.todasMedidas, r.todasMedidas);
        MostraRadio(p.hachurados, r.hachurados);
        MostraRadio(p.abaixo, r.abaixoDosLimites);
        MostraRadio(p.assinatura, r.assinatura);
    }
    MostraCores();

    MostraMarca(pCheckBoxIntegradorAtivado, m.IntegradorAtivado);
    MostraTexto(pEditPortaIntegradorLocal, m.PortaIntegradorLocal);
    MostraTexto(pEditIPIntegradorRemoto, m.IPIntegradorRemoto);
    MostraTexto(pEditPortaIntegradorRemoto, m.PortaIntegradorRemoto);
}

// The reverse of Mostra: control by control into the model, with no checks; judging the values is
// left to Valida. Runs before a server test and before Ok's validation. The logo and the colours
// are absent because their handlers already wrote them.
void TpFrmAmbiente::Le()
{
    TModeloAmbiente& m = m_modelo;
    m.NomeServico = pEditNomeServico->text();
    m.EnderecoServico = pEditEnderecoServico->text();
    m.FoneServico = pEditFoneServico->text();
    m.EmailServico = pEditEmailServico->text();

    // A combo with nothing chosen gives -1, and unlike the radio groups that is passed on as it
    // is.
    m.IndiceProtocoloMRPA = pComboBoxProtocoloPadrao->currentIndex();
    m.IndiceProtocoloMAPA = pComboBoxMapaDefault->currentIndex();
    m.IndiceUsuarioPadrao = pComboBoxUsuarioPadrao->currentIndex();
    m.IndiceResponsavelPadrao = pComboBoxResponsavelPadrao->currentIndex();
    m.AutoLogin = pCheckBoxAutoLogin->isChecked();
    m.MostrarListaVariaveisExame = pCheckBoxMostraListaVariaviesExame->isChecked();
    m.MostrarGraficosThumb = pCheckBoxGraficoThumb->isChecked();
    // checkedId() is -1 when no radio is set; max turns that into the first choice, 0.
    m.MetodoITB = std::max(0, pRadioGroupMetodoMedidaITB->checkedId());

    m.Cockcroft = pCheckBoxCockroft->isChecked();
    m.Sanaka = pCheckBoxSanaka->isChecked();

    m.AvisoMonitorIniciadoMRPA = pCheckBoxAvisoMonitorIniciadoMRPA->isChecked();
    m.MarcarMedidaConsultorioMRPA = pCheckBoxMarcarMedidaConsultorioMRPA->isChecked();
    m.ApagarDadosMonitorMRPA = pCheckBoxApagarDadosMonitorMRPA->isChecked();
    m.ImprimirDiarioMRPA = pCheckBoxImprimirDiarioMRPA->isChecked();
    m.AvisoMonitorIniciadoMAPA = pCheckBoxAvisoMonitorIniciadoMAPA->isChecked();
    m.ImprimirDiarioMAPA = pCheckBoxImprimirDiarioMAPA->isChecked();
    m.TipoManguito = pComboBoxTipoManguito->currentIndex();
    m.PressaoMaxima = pComboBoxPressaoMaxima->currentIndex();
    m.MostrarMedidas = pCheckBoxMostrarMedidas->isChecked();
    for (size_t g = 0; g < 4; ++g) {
        m.Gravadores[g].habilitado = pCheckBoxGravador[g]->isChecked();
        m.Gravadores[g].indicePorta = pComboBoxPorta[g]->currentIndex();
    }

    m.ServidorWorklist = pDBEditServidorWorklist->text();
    m.PortaWorklist = pDBEditPortaWorklist->text();
    m.LocalAEWorklist = pDBEditLocalAEWorklist->text();
    m.TargetAEWorklist = pDBEditTargetAEWorklist->text();
    m.ServidorEnvio = pDBEditServidorEnvio->text();
    m.PortaEnvio = pDBEditPortaEnvio->text();
    m.LocalAEEnvio = pDBEditLocalAEEnvio->text();
    m.TargetAEEnvio = pDBEditTargetAEEnvio->text();
    m.ApagarArquivos = pCheckBoxApagarArquivos->isChecked();
    m.Encapsulamento = std::max(0, pRadioGroupTipoDeEncapsulamentoDicom->checkedId());

    // Only an edited diary is taken.
    if (pRichEditMAPA->document()->isModified()) {
        // An untouched diary keeps the model's own text as it was, which a pass through the editor
        // would not promise. The flag records that this text is new.
        m.DiarioMAPA = rtf::GravaRtf(*pRichEditMAPA->document());
        m.DiarioMAPAModificado = true;
    }
    if (pRichEditMRPA->document()->isModified()) {
        m.DiarioMRPA = rtf::GravaRtf(*pRichEditMRPA->document());
        m.DiarioMRPAModificado = true;
    }

    for (size_t g = 0; g < 4; ++g)
        for (size_t k = 0; k < 6; ++k)
            m.Limites[g].Campo(int(k)) = Limites[g][k]->text();

    for (size_t k = 0; k < 2; ++k) {
        TRelatorioAmbiente& r = k == 0 ? m.RelatorioMRPA : m.RelatorioMAPA;
        const TPaginaRelatorio& p = Relatorios[k];
        // Options without a box keep the value the model already had, so Ok does not clear them
        // for MRPA.
        for (size_t i = 0; i < p.opcoes.size(); ++i)
            if (p.opcoes[i])
                r.opcoes[i] = p.opcoes[i]->isChecked();
        r.todasMedidas = std::max(0, p.todasMedidas->checkedId());
        r.hachurados = std::max(0, p.hachurados->checkedId());
        r.abaixoDosLimites = std::max(0, p.abaixo->checkedId());
        r.assinatura = std::max(0, p.assinatura->checkedId());
    }

    m.IntegradorAtivado = pCheckBoxIntegradorAtivado->isChecked();
    m.PortaIntegradorLocal = pEditPortaIntegradorLocal->text();
    m.IPIntegradorRemoto = pEditIPIntegradorRemoto->text();
    m.PortaIntegradorRemoto = pEditPortaIntegradorRemoto->text();
}

// ------------------------------------------------------------ showing

void TpFrmAmbiente::MostraValores() { Mostra(); }

// Prepares the tabs for each opening, so the dialog starts on the first page whatever was selected
// before. The numbers are addTab positions from the constructor. Hidden pages keep their controls,
// and Mostra and Le go on using them.
void TpFrmAmbiente::FormShow()
{
    pPageControl->setTabVisible(1, m_modelo.PaginaPadroesVisivel);
    pPageControl->setTabVisible(3, m_modelo.PaginaLimitesVisivel);
    pPageControl->setTabVisible(5, false); // "Integrador": its values pass through
    pPageControl->setCurrentIndex(0);
    pPageControlDiarios->setTabVisible(1, true);
    pPageControlRelatorios->setTabVisible(1, true);
    pToolBarMAPA->Sincroniza();
    pToolBarMRPA->Sincroniza();
    // VisualizaDiario has to be set before the dialog is shown: the buttons were made disabled and
    // get enabled here.
    pBotaoVisualizarDiarioMAPA->setEnabled(bool(VisualizaDiario));
    pBotaoVisualizarDiarioMRPA->setEnabled(bool(VisualizaDiario));
}

// Modal: gives true after an Ok that passed validation and false when the dialog was closed
// another way. It does not call Mostra, so MostraValores has to have filled the controls first.
bool TpFrmAmbiente::Executa()
{
    FormShow();
    return exec() == QDialog::Accepted;
}

// Reads first and validates the model, not the controls. A refused value leaves the dialog open,
// with the model already holding what was typed; the next Ok reads everything again.
void TpFrmAmbiente::pBotaoOkClick()
{
    Le();
    const TModeloAmbiente::TErro erro = m_modelo.Valida();
    if (!erro.mensagem.isEmpty()) {
        MostraMensagem(erro.mensagem, QStringLiteral("Pressoria"), TIconeMensagem::Informacao);
        // The field's page comes to the front with the field focused.
        if (auto* campo = findChild<QWidget*>(erro.campo)) {
            // Walks up from the field and switches each tab widget on the way. QTabWidget keeps
            // its pages in an inner stack, so a page's grandparent is the tab widget. For a field
            // on the Dicom page this selects inner tab 3, then outer tab 1.
            for (QWidget* w = campo->parentWidget(); w; w = w->parentWidget())
                if (auto* abas = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget()
                                                                             : nullptr)) {
                    const int i = abas->indexOf(w);
                    if (i >= 0)
                        abas->setCurrentIndex(i);
                }
            // Focus comes after the pages are switched, because a field on a page not shown cannot
            // take it yet.
            campo->setFocus();
        }
        return;
    }
    accept();
}
