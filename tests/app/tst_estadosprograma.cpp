// The screen states of the assembled program, reached as a user reaches
// them: clicks on the window, boxes answered, dialogs filled in; stored
// data made by the controllers only where the window cannot (an exam with
// readings, the telemedicine kinds). In each state every side button and
// menu item is enabled and shown as the screen-state model computes, the
// rules that matter most hold against explicit expectations, and every
// action a user can reach does something.
#include "exameamostra.h"
#include "programateste.h"

#include "exam/examemrpa.h"
#include "platform/mensagens.h"
#include "settings/ui/frmlogin.h"
#include "settings/ui/frmselecaotipoexame.h"
#include "store/datamodule.h"
#include "workflow/controladorexame.h"
#include "workflow/controladorpacientesexames.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

// ------------------------------------------------------------------ the controls on screen

// A side button or a menu item (or menu) with the menus it sits in.
struct TControleTela {
    QString nome;
    QAction* acao = nullptr;
    QPushButton* botao = nullptr;
    QStringList menus;
    bool Folha() const { return botao || !acao->menu(); }
    bool Habilitado() const { return acao ? acao->isEnabled() : botao->isEnabled(); }
    bool Visivel() const { return acao ? acao->isVisible() : botao->isVisible(); }
};

QList<TControleTela> ControlesTela(const TpFrmPrincipal& j)
{
    QList<TControleTela> r;
    std::function<void(const QWidget*, const QStringList&)> percorre = [&](const QWidget* menu,
                                                                          const QStringList& pais) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            const QString nome = a->menu() ? a->menu()->objectName() : a->objectName();
            r.append({nome, a, nullptr, pais});
            if (a->menu())
                percorre(a->menu(), pais + QStringList{nome});
        }
    };
    percorre(j.menuBar(), {});
    for (QPushButton* b : j.suiSideChannel->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        r.append({b->objectName(), nullptr, b, {}});
    return r;
}

// The side buttons and menu items a user can click: enabled and shown, in
// menus that are enabled and shown.
QStringList Alcancaveis(const TpFrmPrincipal& j)
{
    const QList<TControleTela> controles = ControlesTela(j);
    QHash<QString, bool> abre;
    for (const TControleTela& c : controles)
        abre.insert(c.nome, c.Habilitado() && c.Visivel());
    QStringList r;
    for (const TControleTela& c : controles) {
        bool alcancavel = c.Folha() && abre.value(c.nome);
        for (const QString& m : c.menus)
            alcancavel = alcancavel && abre.value(m);
        if (alcancavel)
            r << c.nome;
    }
    r.sort();
    return r;
}

QString PainelVisivel(const TpFrmPrincipal& j)
{
    for (const char* p : {ctl::suiPanelPaciente, ctl::suiPanelCadastro, ctl::suiPanelMedidas, ctl::suiPanelLaudo})
        if (j.Widget(QLatin1String(p))->isVisible())
            return QLatin1String(p);
    return QString();
}

// ------------------------------------------------------------------ the cases

class TCenario;
using TPassoCenario = std::function<void(TCenario&)>;

enum class TInicio {
    Automatico, // a new installation: its administrator logged in automatically
    Login,      // automatic login off: the login window asks at the start
    Central,    // a telemedicine central: the login window always asks
    SemBase,    // the database file is missing
};

struct TCaso {
    const char* nome = "";
    TInicio inicio = TInicio::Automatico;
    // Stored data the window cannot make, once per program.
    TPassoCenario dados;
    // From the home state to the state, through the window.
    TPassoCenario navega = [](TCenario&) {};
    int estado = EstadoInicial;
    const char* painel = nullptr; // the work panel shown
    int tipo = -1;                // the open exam's kind
    int status = 0;
    // "Relatórios" (button and menu item) enabled.
    bool relatorios = false;
    // The exam has changes to save ("Salvar Exame" enabled).
    bool salvar = false;
    // Worklist and Enviar DICOM shown.
    bool dicomVisivel = true;
    // No side button or menu item enabled at all.
    bool nadaHabilitado = false;
    // Exactly the side buttons and menu items a user can click.
    std::optional<QStringList> alcancaveis;
    // The state is on screen only while a modal window is open (the login at
    // the start, the worklist dialog): checked from that window, and nothing
    // of the main window can be clicked then.
    bool soComModal = false;
};

const QString kAdministrador = QStringLiteral("Administrador");
const QString kSenhaAdministrador = QStringLiteral("1234");

// A user with every right but printing, one with no right at all.
const QString kSemImprimir = QStringLiteral("caio");
const QString kSemDireitos = QStringLiteral("rita");
const QString kSenhaUsuarios = QStringLiteral("abcd");

class TCenario {
public:
    using TInspecao = std::function<void(TProgramaTeste&)>;
    TCenario(const TCaso& caso, TInspecao inspecao);

    TProgramaTeste& j() { return *m_j; }
    TpFrmPrincipal& janela() { return *m_j->janela; }
    // A click a user could make; one that cannot be made is noted.
    bool Clica(const QString& nome)
    {
        const bool feito = m_j->Clica(nome.toLatin1().constData());
        if (!feito)
            falhas << nome + QStringLiteral(" não pode ser clicado");
        return feito;
    }
    // The state's check, where the state is on screen.
    void Inspeciona()
    {
        if (m_inspecao)
            m_inspecao(*m_j);
    }

    // The login window answered with a user and password.
    static TJanelasModais::TPasso Entra(const QString& usuario, const QString& senha)
    {
        return [usuario, senha](QWidget& w) {
            auto* login = qobject_cast<TpFrmLogin*>(&w);
            if (!login) {
                if (auto* d = qobject_cast<QDialog*>(&w))
                    d->reject();
                return;
            }
            login->pComboBoxUsuarios->setCurrentIndex(login->pComboBoxUsuarios->findText(usuario));
            login->pEditSenha->setText(senha);
            login->pBotaoOK->click();
        };
    }
    // "Novo Login" as another user.
    void NovoLogin(const QString& usuario, const QString& senha)
    {
        m_j->modais.Espera(Entra(usuario, senha));
        m_usuario = usuario;
        m_senha = senha;
        Clica(QStringLiteral("MenuItemNovoLogin"));
    }
    void EsperaLoginAtual() { m_j->modais.Espera(Entra(m_usuario, m_senha)); }

    // The register with the test's patient selected.
    void AbrePaciente()
    {
        if (janela().EstadoTela() != EstadoCadastro)
            Clica(QStringLiteral("pBotaoPacientes"));
        pDataModule->pSQLClientDataSetPacientes.Localiza(QStringLiteral("ID"), idPaciente);
    }
    // "Novo Exame" of the patient, the kind picked in the chooser.
    void NovoExame(int tipo)
    {
        AbrePaciente();
        m_j->modais.Espera([tipo](QWidget& w) {
            auto* s = qobject_cast<TpFrmSelecaoTipoExame*>(&w);
            if (!s)
                return;
            QToolButton* botoes[] = {s->pBotaoMAPA, s->pBotaoMRPA, s->pBotaoITB, s->pBotaoAFR};
            botoes[tipo]->click();
        });
        Clica(QStringLiteral("pBotaoNovoExame"));
    }
    // The stored exam opened from the register ("Editar Exame").
    void AbreExame()
    {
        AbrePaciente();
        pDataModule->pSQLClientDataSetExames.Localiza(QStringLiteral("ID"), idExame);
        Clica(QStringLiteral("pBotaoEditarExame"));
    }

    // A patient typed into the patient page.
    void CriaPaciente()
    {
        m_j->NovoPaciente(QStringLiteral("Ana Prado"), QStringLiteral("12/03/1961"));
        idPaciente = m_j->Banco().Conta(QStringLiteral("SELECT MAX(ID) FROM PACIENTES"));
    }
    // A stored exam of the patient: the chooser offers no telemedicine
    // kind and only a recorder gives readings, so the controllers make it.
    void CriaExameGravado(int tipo, int status, bool dicom = false)
    {
        AbrePaciente();
        pControladorPacientesExames->NovoExame(tipo);
        auto* e = dynamic_cast<TExameMRPA*>(pControladorExame->Exame);
        QVERIFY(e);
        if (status >= 1)
            e->AjustaGravador(QStringLiteral("0123456"));
        if (status == 2)
            for (int i = 0; i < 12; ++i)
                amostra::Leitura(*e, e->PegaDataExame() + (i + 1) / 24.0, 120 + i, 75, 70, 1);
        pControladorExame->AtualizaExame();
        e->AjustaStatusExame(status);
        // Report text written: the DICOM send is offered.
        if (dicom)
            e->AjustaDcmStatusExame(1);
        pControladorExame->GravaExame();
        idExame = e->PegaID();
        QVERIFY(pControladorPacientesExames->FechaExame());
    }

    // The home state with no exam open, as before the navigation.
    void VoltaAoInicio()
    {
        if (m_semSessao)
            return;
        if (pControladorExame && pControladorExame->Exame) {
            if (!pControladorExame->ExameEstaSalvo())
                m_j->mensagens.Responde(BotaoNao);
            pControladorPacientesExames->FechaExame();
        }
        if (janela().EstadoTela() != EstadoInicial)
            janela().AjustaEstadoTela(EstadoInicial);
        m_j->mensagens.Limpa();
        m_j->modais.Limpa();
    }

    int idPaciente = 0;
    int idExame = 0;
    QStringList falhas;

private:
    TInspecao m_inspecao;
    std::unique_ptr<TProgramaTeste> m_j;
    QString m_usuario = kAdministrador;
    QString m_senha = kSenhaAdministrador;
    bool m_semSessao = false;
};

// The settings row and its administrator as a workstation keeps them after
// its first start, with automatic login off (the login window asks).
void GravaInstalacao(TBancoTeste& b, int telemedicina)
{
    b.Executa(QStringLiteral("INSERT INTO PERFUSUARIOS (ID, DESIGNACAO, PRIVILEGIOS) "
                             "VALUES (1, 'Administrador', 1023)"));
    b.Executa(QStringLiteral("INSERT INTO USUARIOS (ID, NOME, IDENT, SENHA, IDPERFIL) "
                             "VALUES (1, 'Usuario default', 'Administrador', '1234', 1)"));
    b.Executa(QStringLiteral("UPDATE BASEID SET ID = 1 WHERE CLASSE IN ('USUARIOS', 'PERFUSUARIOS')"));
    b.Executa(QStringLiteral("INSERT INTO CONFIG (ID, AUTOLOGIN, TELEMEDICINA, USUARIODEF, RESPONSAVELDEF, "
                             "PROTOCOLODEF, PROTOCOLODEFMAPA) VALUES (1, 0, %1, 1, 1, 1, 2)")
                  .arg(telemedicina));
}

// Two more users beside those of the first start (a password stored before
// hashing was used is still taken).
void GravaUsuariosRestritos(TBancoTeste& b)
{
    const int semImprimir = 1023 & ~(1 << PrivilegioImprimir);
    b.Executa(QStringLiteral("INSERT INTO PERFUSUARIOS (ID, DESIGNACAO, PRIVILEGIOS) VALUES (101, 'Sem impressao', %1)")
                  .arg(semImprimir));
    b.Executa(QStringLiteral("INSERT INTO PERFUSUARIOS (ID, DESIGNACAO, PRIVILEGIOS) VALUES (102, 'Recepcao', 0)"));
    b.Executa(QStringLiteral("INSERT INTO USUARIOS (ID, NOME, IDENT, SENHA, IDPERFIL) "
                             "VALUES (101, 'Caio Lima', 'caio', 'abcd', 101)"));
    b.Executa(QStringLiteral("INSERT INTO USUARIOS (ID, NOME, IDENT, SENHA, IDPERFIL) "
                             "VALUES (102, 'Rita Souza', 'rita', 'abcd', 102)"));
    b.Executa(QStringLiteral("UPDATE BASEID SET ID = 102 WHERE CLASSE IN ('USUARIOS', 'PERFUSUARIOS')"));
}

TCenario::TCenario(const TCaso& caso, TInspecao inspecao) : m_inspecao(std::move(inspecao))
{
    TProgramaTeste::TOpcoes o;
    // The real chooser window: a click that opens it is seen.
    o.tipoExameEscolhido = TProgramaTeste::kSeletorReal;
    const TInicio inicio = caso.inicio;
    m_semSessao = inicio == TInicio::SemBase;
    // The state before the login is checked from the login window.
    const TInspecao inspecaoNoInicio = caso.soComModal ? m_inspecao : TInspecao();
    o.antesDoInicio = [inicio, inspecaoNoInicio](TProgramaTeste& t) {
        switch (inicio) {
        case TInicio::Automatico:
            GravaUsuariosRestritos(t.Banco());
            break;
        case TInicio::Login:
        case TInicio::Central:
            GravaInstalacao(t.Banco(), inicio == TInicio::Central ? 1 : 0);
            t.modais.Espera([&t, inspecaoNoInicio](QWidget& w) {
                if (inspecaoNoInicio)
                    inspecaoNoInicio(t);
                Entra(kAdministrador, kSenhaAdministrador)(w);
            });
            break;
        case TInicio::SemBase:
            t.Ambiente().GravaDbc(QStringLiteral("DB\\Falta.GDB"));
            t.modais.Espera([](QWidget& w) {
                if (auto* d = qobject_cast<QDialog*>(&w))
                    d->reject();
            });
            break;
        }
    };
    m_j = std::make_unique<TProgramaTeste>(o);
    if (caso.dados)
        caso.dados(*this);
    VoltaAoInicio();
}

// ------------------------------------------------------------------ the table

QStringList Nomes(const char* nomes) { return QString::fromLatin1(nomes).split(u' '); }

QStringList Menos(QStringList nomes, const QStringList& tirar)
{
    for (const QString& n : tirar)
        nomes.removeAll(n);
    return nomes;
}

// The home state of the administrator.
const QStringList kInicioAdministrador =
    Nomes("Gerencial1 MenuItemNovoLogin MenuItemSair MenuItemSobre pBotaoImportarMedidas pBotaoNovoPaciente "
          "pBotaoPacientes pBotaoWorklist pMenuAmbiente pMenuItemCadastro pMenuItemConfigUsuarios "
          "pMenuItemDiarioMapa pMenuItemDiarioMrpa pMenuItemImportarDados pMenuItemImportarExame "
          "pMenuItemLocalizaoBD pMenuItemNovo pMenuItemPeriodos pMenuItemProtocolos");

// A user without rights: no Novo, Protocolos, Usuários or Base de Dados.
const QStringList kInicioSemDireitos =
    Menos(kInicioAdministrador, Nomes("pBotaoNovoPaciente pMenuItemNovo pMenuItemConfigUsuarios "
                                      "pMenuItemLocalizaoBD pMenuItemPeriodos pMenuItemProtocolos"));

// No database: Configuração > Base de Dados > Localização, and Sair. The
// model's tail also enables "Importar Exame" (no exam can be closed), in
// the Exames menu, which stays disabled.
const QStringList kSemBase = Nomes("MenuItemSair pMenuItemLocalizaoBD");

void PacienteEExame(TCenario& c, int tipo, int status, bool dicom = false)
{
    c.CriaPaciente();
    c.CriaExameGravado(tipo, status, dicom);
}

TCaso Caso(const char* nome, TPassoCenario dados, TPassoCenario navega, int estado = EstadoInicial,
           const char* painel = nullptr, int tipo = -1, int status = 0, bool relatorios = false,
           bool salvar = false)
{
    TCaso c;
    c.nome = nome;
    c.dados = std::move(dados);
    c.navega = std::move(navega);
    c.estado = estado;
    c.painel = painel;
    c.tipo = tipo;
    c.status = status;
    c.relatorios = relatorios;
    c.salvar = salvar;
    return c;
}

const std::vector<TCaso>& Casos()
{
    static const std::vector<TCaso> casos = [] {
        const auto nada = [](TCenario&) {};
        const auto paciente = [](TCenario& c) { c.CriaPaciente(); };
        const auto mapaLido = [](TCenario& c) { PacienteEExame(c, ExameMAPA, 2, true); };
        const auto abreExame = [](TCenario& c) { c.AbreExame(); };
        const auto novo = [](int tipo) { return [tipo](TCenario& c) { c.NovoExame(tipo); }; };
        const char* medidas = ctl::suiPanelMedidas;
        std::vector<TCaso> v;
        auto caso = [&v](TCaso c) { v.push_back(std::move(c)); };

        TCaso antesDoLogin = Caso("antes do login", nada, nada);
        antesDoLogin.inicio = TInicio::Login;
        antesDoLogin.nadaHabilitado = true;
        antesDoLogin.alcancaveis = QStringList{};
        antesDoLogin.soComModal = true;
        caso(antesDoLogin);

        TCaso inicio = Caso("0 inicial", nada, nada);
        inicio.alcancaveis = kInicioAdministrador;
        caso(inicio);

        TCaso semDireitos =
            Caso("0 usuario sem direitos", nada, [](TCenario& c) { c.NovoLogin(kSemDireitos, kSenhaUsuarios); });
        semDireitos.alcancaveis = kInicioSemDireitos;
        caso(semDireitos);

        TCaso central = Caso("0 telemedicina central", nada, nada);
        central.inicio = TInicio::Central;
        central.dicomVisivel = false;
        caso(central);

        // The machine stores 6 once the dialog is closed.
        TCaso worklist = Caso("6 worklist aberta", nada, [](TCenario& c) {
            c.j().modais.Espera([&c](QWidget& w) {
                if (!w.inherits("TpFrmExamesWorklist"))
                    c.falhas << QStringLiteral("worklist: ") + TJanelasModais::Titulo(w);
                c.Inspeciona();
                if (auto* d = qobject_cast<QDialog*>(&w))
                    d->reject();
            });
            c.Clica(QStringLiteral("pBotaoWorklist"));
        });
        worklist.soComModal = true;
        caso(worklist);

        caso(Caso("5 cadastro", paciente, [](TCenario& c) { c.AbrePaciente(); }, EstadoCadastro,
              ctl::suiPanelCadastro));
        caso(Caso("17 novo paciente", nada,
              [](TCenario& c) { c.Clica(QStringLiteral("pBotaoNovoPaciente")); }, EstadoNovoPaciente,
              ctl::suiPanelPaciente));
        caso(Caso("20 edita paciente", paciente,
              [](TCenario& c) {
                  c.AbrePaciente();
                  c.Clica(QStringLiteral("pBotaoEditarPaciente"));
              },
              EstadoEditaPaciente, ctl::suiPanelPaciente));
        // Opening a stored ambulatory, home or central exam recomputes it,
        // which leaves it with changes to save; a remote-point one is not.
        caso(Caso("15 exame escolhido", mapaLido,
                  [](TCenario& c) {
                      c.AbreExame();
                      c.Clica(QStringLiteral("pBotaoCancelarExame"));
                  },
                  EstadoExameEscolhido, nullptr, ExameMAPA, 2, true, true));
        // A new exam is not saved yet.
        caso(Caso("25 MAPA novo", paciente, novo(ExameMAPA), EstadoNovoExameWorklist, medidas, ExameMAPA, 0, false,
                  true));
        caso(Caso("25 MRPA novo", paciente, novo(ExameMRPA), EstadoNovoExameWorklist, medidas, ExameMRPA, 0, false,
                  true));
        caso(Caso("25 ITB novo", paciente, novo(ExameITB), EstadoNovoExameWorklist, medidas, ExameITB, 0, true, true));
        caso(Caso("25 AFR novo", paciente, novo(ExameAFR), EstadoNovoExameWorklist, medidas, ExameAFR, 0, true, true));
        caso(Caso("27 MAPA lido", mapaLido, abreExame, EstadoExameAberto, medidas, ExameMAPA, 2, true, true));
        caso(Caso("27 MAPA gravador programado", [](TCenario& c) { PacienteEExame(c, ExameMAPA, 1); }, abreExame,
                  EstadoExameAberto, medidas, ExameMAPA, 1, false, true));
        caso(Caso("27 MRPA lido", [](TCenario& c) { PacienteEExame(c, ExameMRPA, 2); }, abreExame,
                  EstadoExameAberto, medidas, ExameMRPA, 2, true, true));
        caso(Caso("27 MAPA TR lido", [](TCenario& c) { PacienteEExame(c, ExameMAPATR, 2); }, abreExame,
                  EstadoExameAberto, medidas, ExameMAPATR, 2, true, false));
        caso(Caso("27 MAPA TC programado", [](TCenario& c) { PacienteEExame(c, ExameMAPATC, 1); }, abreExame,
                  EstadoExameAberto, medidas, ExameMAPATC, 1, false, true));
        caso(Caso("27 MAPA TC lido", [](TCenario& c) { PacienteEExame(c, ExameMAPATC, 2); }, abreExame,
                  EstadoExameAberto, medidas, ExameMAPATC, 2, true, true));
        caso(Caso("27 MAPA lido, usuario sem Imprimir", mapaLido,
                  [](TCenario& c) {
                      c.NovoLogin(kSemImprimir, kSenhaUsuarios);
                      c.AbreExame();
                  },
                  EstadoExameAberto, medidas, ExameMAPA, 2, false, true));
        caso(Caso("30 analise", mapaLido,
                  [](TCenario& c) {
                      c.AbreExame();
                      c.Clica(QStringLiteral("pBotaoCancelarExame"));
                      c.Clica(QStringLiteral("pBotaoAnalisarExame"));
                  },
                  EstadoAnalise, medidas, ExameMAPA, 2, true, true));
        caso(Caso("40 laudo", mapaLido,
                  [](TCenario& c) {
                      c.AbreExame();
                      c.Clica(QStringLiteral("pBotaoLaudo"));
                  },
                  EstadoLaudo, ctl::suiPanelLaudo, ExameMAPA, 2, true, true));
        const auto salva = [](TCenario& c) {
            c.AbreExame();
            c.Clica(QStringLiteral("pBotaoSalvarExame"));
        };
        caso(Caso("60 exame salvo", mapaLido, salva, EstadoExameAberto, medidas, ExameMAPA, 2, true, false));
        caso(Caso("50 exame modificado depois de salvo", mapaLido,
                  [salva](TCenario& c) {
                      salva(c);
                      // The exam data sheet, behind the charts.
                      c.janela().suiPageControlAnalise->setCurrentIndex(PaginaAnamnese);
                      QLineEdit* peso = c.j().Dados()->pEditPeso;
                      peso->setText(peso->text() == QLatin1String("81") ? QStringLiteral("82")
                                                                        : QStringLiteral("81"));
                      TProgramaTeste::Sai(peso);
                  },
                  EstadoExameAberto, medidas, ExameMAPA, 2, true, true));

        TCaso semBase = Caso("70 sem base de dados", nada, nada, EstadoSemBase);
        semBase.inicio = TInicio::SemBase;
        semBase.alcancaveis = kSemBase;
        caso(semBase);
        return v;
    }();
    return casos;
}

} // namespace

class TstEstadosPrograma : public QObject {
    Q_OBJECT
private slots:
    void init();
    void telaComoOModelo_data();
    void telaComoOModelo();
    void cadaAcaoFazAlgo_data();
    void cadaAcaoFazAlgo();

private:
    static void Casos(bool comAcoes);
};

void TstEstadosPrograma::init()
{
    // A request to end the program left by a case that closed it.
    QCoreApplication::processEvents();
    AjustaTerminoSolicitado(false);
}

void TstEstadosPrograma::Casos(bool comAcoes)
{
    QTest::addColumn<int>("caso");
    const std::vector<TCaso>& casos = ::Casos();
    for (int i = 0; i < int(casos.size()); ++i)
        if (!comAcoes || !casos[i].soComModal)
            QTest::newRow(casos[i].nome) << i;
}

void TstEstadosPrograma::telaComoOModelo_data() { Casos(false); }
void TstEstadosPrograma::cadaAcaoFazAlgo_data() { Casos(true); }

namespace {

// What differs on screen from the model and from the case's expectations.
QStringList Confere(TProgramaTeste& t, const TCaso& caso)
{
    QStringList d;
    const TpFrmPrincipal& j = *t.janela;
    const TModeloEstadoTela& m = j.ModeloEstadoTela();
    if (!j.isVisible())
        return {QStringLiteral("a janela principal não está na tela")};
    for (const TControleTela& c : ControlesTela(j)) {
        const QByteArray nome = c.nome.toLatin1();
        if (!m.Controles().contains(c.nome))
            continue;
        // A hidden menu item is disabled too (Qt's rule for actions).
        const bool habilitado = m.Habilitado(nome.constData()) && (c.botao || m.Visivel(nome.constData()));
        if (c.Habilitado() != habilitado)
            d << QStringLiteral("%1 %2 na tela e não no modelo")
                     .arg(c.nome, c.Habilitado() ? QStringLiteral("habilitado") : QStringLiteral("desabilitado"));
        if (c.Visivel() != m.Visivel(nome.constData()))
            d << QStringLiteral("%1 %2 na tela e não no modelo")
                     .arg(c.nome, c.Visivel() ? QStringLiteral("visível") : QStringLiteral("escondido"));
    }
    // The exam-kind picture: the open exam's family.
    const TExameNaTela e = j.PegaExame();
    if (j.pNotebookMostraExame->isVisible() != e.aberto)
        d << QStringLiteral("figura do tipo de exame %1").arg(j.pNotebookMostraExame->isVisible());
    else if (e.aberto && j.pNotebookMostraExame->currentIndex() != (e.tipo >= ExameMAPATR ? 0 : e.tipo))
        d << QStringLiteral("figura do tipo de exame na página %1").arg(j.pNotebookMostraExame->currentIndex());

    // The caption: the form's until the home or no-database state sets it.
    if (caso.nadaHabilitado || caso.estado == EstadoInicial || caso.estado == EstadoSemBase) {
        const QString titulo = caso.nadaHabilitado ? QStringLiteral("Pressoria - Sistema de Gestão da Hipertensão")
                                                   : QStringLiteral("Pressoria");
        if (j.windowTitle() != titulo)
            d << QStringLiteral("título '%1', esperado '%2'").arg(j.windowTitle(), titulo);
    }
    if (m.EstadoTela() != caso.estado)
        d << QStringLiteral("estado %1, esperado %2").arg(m.EstadoTela()).arg(caso.estado);
    const QString painel = QLatin1String(caso.painel ? caso.painel : "");
    if (PainelVisivel(j) != painel)
        d << QStringLiteral("painel '%1', esperado '%2'").arg(PainelVisivel(j), painel);
    const int tipo = e.aberto ? e.tipo : -1;
    if (tipo != caso.tipo || (e.aberto && e.status != caso.status))
        d << QStringLiteral("exame tipo %1 status %2, esperado tipo %3 status %4")
                 .arg(tipo)
                 .arg(e.status)
                 .arg(caso.tipo)
                 .arg(caso.status);

    if (e.aberto && e.salvo == caso.salvar)
        d << QStringLiteral("exame salvo: %1, esperado %2").arg(e.salvo).arg(!caso.salvar);
    if (j.pBotaoSalvarExame->isEnabled() != caso.salvar)
        d << QStringLiteral("Salvar Exame: %1, esperado %2").arg(j.pBotaoSalvarExame->isEnabled()).arg(caso.salvar);

    // Relatórios: the right Imprimir, Fechar enabled, an exam open of kind 2
    // or 3 or with its readings; "Enviar" for a remote-point exam.
    const QAction* itemRelatorios = j.Acao(QLatin1String(ctl::pMenuItemVisualizarImpressao));
    if (j.pBotaoImprimir->isEnabled() != caso.relatorios || itemRelatorios->isEnabled() != caso.relatorios)
        d << QStringLiteral("Relatórios: botão %1, item %2, esperado %3")
                 .arg(j.pBotaoImprimir->isEnabled())
                 .arg(itemRelatorios->isEnabled())
                 .arg(caso.relatorios);
    const QString legenda = tipo == ExameMAPATR ? QStringLiteral("Enviar") : QStringLiteral("Relatórios");
    const QString dica = tipo == ExameMAPATR ? QStringLiteral("Enviar o exame para a central")
                                             : QStringLiteral("Imprimir o relatório do exame");
    if (j.pBotaoImprimir->text() != legenda || itemRelatorios->text() != legenda || j.pBotaoImprimir->toolTip() != dica)
        d << QStringLiteral("legenda do relatório '%1'/'%2' (%3), esperada '%4'")
                 .arg(j.pBotaoImprimir->text(), itemRelatorios->text(), j.pBotaoImprimir->toolTip(), legenda);

    if (j.pBotaoWorklist->isVisible() != caso.dicomVisivel || j.pBotaoEnviarDicom->isVisible() != caso.dicomVisivel)
        d << QStringLiteral("Worklist/Enviar DICOM %1, esperado %2")
                 .arg(j.pBotaoWorklist->isVisible())
                 .arg(caso.dicomVisivel);

    if (caso.nadaHabilitado)
        for (const TControleTela& c : ControlesTela(j))
            if (c.Folha() && c.Habilitado())
                d << c.nome + QStringLiteral(" habilitado antes do login");
    const QStringList alcancaveis = Alcancaveis(j);
    if (caso.alcancaveis && alcancaveis != *caso.alcancaveis)
        d << QStringLiteral("alcançáveis %1, esperados %2")
                 .arg(alcancaveis.join(u','), caso.alcancaveis->join(u','));
    return d;
}

// What a user can see change after a click.
struct TFoto {
    int estado = 0;
    QString painel;
    QStringList alcancaveis;
    bool janelaVisivel = false;
    bool exameAberto = false;
    bool exameSalvo = true;
    int modais = 0;
    int mensagens = 0;
    QSet<QWidget*> janelas;

    // The same screen, whatever windows came and went.
    bool MesmaTela(const TFoto& o) const
    {
        return estado == o.estado && painel == o.painel && alcancaveis == o.alcancaveis &&
               janelaVisivel == o.janelaVisivel && exameAberto == o.exameAberto && exameSalvo == o.exameSalvo;
    }

    static TFoto De(TProgramaTeste& t)
    {
        TFoto f;
        const TpFrmPrincipal& j = *t.janela;
        f.estado = j.EstadoTela();
        f.painel = PainelVisivel(j);
        f.alcancaveis = Alcancaveis(j);
        f.janelaVisivel = j.isVisible();
        const TExameNaTela e = j.PegaExame();
        f.exameAberto = e.aberto;
        f.exameSalvo = e.salvo;
        f.modais = int(t.modais.Vistas().size());
        f.mensagens = t.mensagens.Quantidade();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                f.janelas.insert(w);
        return f;
    }
};

// The click showed or changed something.
bool HouveEfeito(const TFoto& antes, const TFoto& depois)
{
    return !antes.MesmaTela(depois) || depois.modais > antes.modais || depois.mensagens > antes.mensagens ||
           !(depois.janelas - antes.janelas).isEmpty();
}

} // namespace

void TstEstadosPrograma::telaComoOModelo()
{
    QFETCH(int, caso);
    const TCaso& c = ::Casos()[caso];
    QStringList diferencas;
    int inspecoes = 0;
    TCenario cenario(c, [&](TProgramaTeste& t) {
        ++inspecoes;
        diferencas += Confere(t, c);
    });
    c.navega(cenario);
    if (!c.soComModal)
        cenario.Inspeciona();
    QVERIFY2(cenario.falhas.isEmpty(), qPrintable(cenario.falhas.join(u'\n')));
    QCOMPARE(inspecoes, 1);
    QVERIFY2(diferencas.isEmpty(), qPrintable(diferencas.join(u'\n')));
}

void TstEstadosPrograma::cadaAcaoFazAlgo()
{
    QFETCH(int, caso);
    const TCaso& c = ::Casos()[caso];
    TCenario cenario(c, {});
    TProgramaTeste& t = cenario.j();
    c.navega(cenario);
    QVERIFY2(cenario.falhas.isEmpty(), qPrintable(cenario.falhas.join(u'\n')));
    // "Sair" last: it ends the program.
    QStringList acoes = Alcancaveis(cenario.janela());
    if (acoes.removeAll(QStringLiteral("MenuItemSair")))
        acoes << QStringLiteral("MenuItemSair");
    QVERIFY(!acoes.isEmpty());
    QStringList semEfeito;
    bool noEstado = true;
    for (const QString& acao : std::as_const(acoes)) {
        // Back to the state when the click before left it.
        if (!noEstado) {
            cenario.VoltaAoInicio();
            c.navega(cenario);
            QVERIFY2(cenario.falhas.isEmpty(), qPrintable(acao + QStringLiteral(": ") + cenario.falhas.join(u'\n')));
            QCOMPARE(cenario.janela().EstadoTela(), c.estado);
        }
        QVERIFY2(Alcancaveis(cenario.janela()).contains(acao), qPrintable(acao));
        // "Novo Login" is answered with the same user.
        if (acao == QLatin1String(ctl::MenuItemNovoLogin))
            cenario.EsperaLoginAtual();
        const TFoto antes = TFoto::De(t);
        QVERIFY(cenario.Clica(acao));
        QCoreApplication::processEvents();
        const TFoto depois = TFoto::De(t);
        if (!HouveEfeito(antes, depois))
            semEfeito << QStringLiteral("%1: \"%2\" não fez nada").arg(QLatin1String(c.nome), acao);
        // The report preview and other windows left open by the click.
        for (QWidget* w : depois.janelas - antes.janelas)
            w->close();
        QCoreApplication::processEvents();
        if (!cenario.janela().isVisible())
            break;
        noEstado = antes.MesmaTela(TFoto::De(t));
    }
    QVERIFY2(semEfeito.isEmpty(), qPrintable(semEfeito.join(u'\n')));
}

QTEST_MAIN(TstEstadosPrograma)
#include "tst_estadosprograma.moc"
