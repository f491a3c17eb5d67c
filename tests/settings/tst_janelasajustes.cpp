// The settings windows driven as a user would, offscreen: the protocol
// library through its chooser, the period and period-type windows, "Ambiente"
// (a refused limit keeps it open, Shift+F11, "Testar" without an echo, the
// diaries' bar), the users window's profile boxes, the exam-kind chooser.
// With PRESSORIA_CAPTURAS set (a folder) every window and page is saved as
// a picture there.
#include "ambienteconfiguracao.h"
#include "platform/rtf/rtf.h"
#include "platform/rtf/ui/barraformatacao.h"
#include "recorders/portas.h"
#include "recorders/ui/comboboxportas.h"
#include "janelasroteirizadas.h"
#include "settings/configuracaotelemedicina.h"
#include "settings/ecodicom.h"
#include "settings/portasseriais.h"
#include "settings/selecaotipoexame.h"
#include "settings/ui/frmambiente.h"
#include "settings/ui/frmperiodos.h"
#include "settings/ui/frmprotocolos.h"
#include "settings/ui/frmselecaotipoexame.h"
#include "settings/ui/frmusuarios.h"
#include "settings/ui/janelasconfiguracao.h"
#include "store/periodo.h"
#include "store/protocolo.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

// A picture of the window for the report, when a folder is given.
void Captura(QWidget& w, const QString& nome)
{
    // An unset variable and one set to nothing both read as an empty string here, so an ordinary
    // run writes no pictures.
    const QString pasta = qEnvironmentVariable("PRESSORIA_CAPTURAS");
    if (pasta.isEmpty())
        return;
    // mkpath creates missing parent folders too and succeeds when the folder is already there, so
    // the first capture makes it and later ones reuse it.
    QDir().mkpath(pasta);
    // Layout and paint events left over from the last click must run first, or the picture could
    // show the window as it was before them.
    QApplication::processEvents();
    // The ".png" suffix chooses the image format. A name used twice replaces the earlier picture,
    // so names must differ across the tests.
    w.grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

// Finds a child at any depth by object name and type. T may be a base class: asking for a
// QComboBox also finds a class derived from it. A wrong name or type gives null after a warning
// with the name, which matters because many callers use the pointer at once.
template <class T>
T* Filho(QWidget& w, const char* nome)
{
    T* f = w.findChild<T*>(QLatin1String(nome));
    if (!f)
        qWarning("sem %s", nome);
    return f;
}

// Clicks a button by its object name. Qt drops clicks on a disabled widget without a word, so the
// check turns that case into a failure carrying the button's name. QVERIFY2 returns from this
// helper only: the calling step goes on with its next line.
void Clica(QWidget& w, const char* nome)
{
    auto* b = Filho<QAbstractButton>(w, nome);
    QVERIFY2(b && b->isEnabled(), nome);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Replaces the whole content of a field. Select-all and Delete empty it and leave the cursor at
// the start, which is where insert() then puts the text. In a masked time field "1459" fills the
// blanks around the colon and becomes "14:59".
void Digita(QWidget& w, const char* nome, const QString& texto)
{
    auto* e = Filho<QLineEdit>(w, nome);
    QVERIFY(e);
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    // As typed (through the field's validator or mask); any characters.
    e->insert(texto);
}

// Picks an entry by its exact text. findText gives -1 when nothing matches, and the check then
// reports the missing text. setCurrentIndex emits currentIndexChanged if the index really changes,
// but not activated, so a window reacting only to activated would not notice this choice.
void Escolhe(QWidget& w, const char* nome, const QString& item)
{
    auto* c = Filho<QComboBox>(w, nome);
    QVERIFY(c);
    const int i = c->findText(item);
    QVERIFY2(i >= 0, qPrintable(item));
    c->setCurrentIndex(i);
}

// An echo that answers at once without using the network. The 0 it returns counts as success:
// ambienteTelemedicinaETestar expects the "on" image after it.
class TEcoPronto : public TEcoDicom {
public:
    int EcoServidor(const QString&, int, const QString&, const QString&, int) override { return 0; }
};

} // namespace

// Each test writes a TRoteiroJanelas, a list of steps run in order against the open window, then
// calls the controller as the program would and checks that the script was used up. A step whose
// click opens another window is followed by that window's step, and the step after that is back in
// the first window. Values are checked in the configuration or the database afterwards.
class TstJanelasAjustes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void protocolosPelaJanela();
    void periodosETipos();
    void limitesSoAlgarismos();
    void ambienteRecusaLimiteVazio();
    void ambienteTelemedicinaETestar();
    void ambientePaginas();
    void ambienteListaAsPortas();
    void usuariosPerfil();
    void seletorDeExame_data();
    void seletorDeExame();

private:
    // Built anew in init and dropped in cleanup, so settings, database rows and recorded messages
    // do not pass from one test to the next. C() may be called only between those two.
    std::unique_ptr<TAmbienteConfiguracao> m_amb;
    TConfiguracao& C() { return *m_amb->Config(); }
    // Every window the controllers open runs through this script.
    void UsaRoteiro(TRoteiroJanelas& roteiro);
};

// Runs before each test row. If the login check fails here, Qt Test skips the test function but
// still runs cleanup.
void TstJanelasAjustes::init()
{
    m_amb = std::make_unique<TAmbienteConfiguracao>();
    // The first start logs the administrator in automatically.
    QVERIFY(pControladorDeLogin->IniciaSessao());
    AjustaListaPortasSeriais([] { return QStringList{QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyUSB0")}; });
}

// Undoes the hooks that init and the tests install. Many of them hold references to locals of a
// test function, such as its script or a counter, and those are gone once the function returns. A
// new hook needs its reset here too. Qt Test calls this after a failed test as well.
void TstJanelasAjustes::cleanup()
{
    // The same four windows that UsaRoteiro hooks; the two lists must be kept in step.
    for (auto j : {TJanelaConfiguracao::Protocolos, TJanelaConfiguracao::Periodos, TJanelaConfiguracao::TiposPeriodos,
                   TJanelaConfiguracao::Usuarios})
        TControladorConfiguracao::AjustaExibeJanela(j, {});
    AjustaEscolheTipoExame({});
    AjustaAbreConfigTelemedicina({});
    AjustaListaPortasSeriais({});
    AjustaCriaListaPortas({});
    AjustaFontePortas({});
    // An empty pointer brings back the state with no echo, from which ambienteTelemedicinaETestar
    // starts when it expects both "Testar" buttons off.
    AjustaEcoDicom({});
    // The environment goes last, after the hooks have been taken away.
    m_amb.reset();
}

// Replaces the way the windows are shown: a hook builds the real window on its stack, lets the
// script run it and hands back the result, so the window is destroyed as the hook returns. The
// script is held by reference and must outlive the controller call, which is why tests declare it
// first and hook it afterwards.
void TstJanelasAjustes::UsaRoteiro(TRoteiroJanelas& roteiro)
{
    TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao::Protocolos, [&roteiro] {
        TpFrmProtocolos j;
        return roteiro.Executa(j);
    });
    TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao::Periodos, [&roteiro] {
        TpFrmPeriodos j;
        return roteiro.Executa(j);
    });
    TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao::TiposPeriodos, [&roteiro] {
        TpFrmTiposPeriodos j;
        return roteiro.Executa(j);
    });
    TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao::Usuarios, [&roteiro] {
        TpFrmUsuarios j;
        return roteiro.Executa(j);
    });
    // The chooser answers with an exam kind instead of a dialog result. The mode is set before the
    // window runs because it decides which buttons are visible, and the choice is read while the
    // window still exists. Closing it without a choice gives -1.
    AjustaEscolheTipoExame([&roteiro](int modo) {
        TpFrmSelecaoTipoExame j;
        j.AjustaModo(modo);
        roteiro.Executa(j);
        return j.PegaTipoEscolhido();
    });
}

// Three steps for two windows: the library page, the exam-kind chooser opened by "Novo", then the
// protocol window again, now on its editing page. The kind clicked in the chooser decides the
// title and the TIPO that is stored.
void TstJanelasAjustes::protocolosPelaJanela()
{
    TRoteiroJanelas roteiro({
        [](QDialog& j) {
            QCOMPARE(j.windowTitle(), QStringLiteral("Protocolo de EXAME_MRPA")); // the first protocol shown
            QCOMPARE(Filho<QTableWidget>(j, "pStringGridInformaPeriodos")->horizontalHeaderItem(1)->text(),
                     QStringLiteral("Hora Inicial"));
            Captura(j, QStringLiteral("protocolos-biblioteca"));
            Clica(j, "pBotaoNovo");
        },
        [](QDialog& chooser) { // the exam-kind chooser, mode 1
            QVERIFY(!Filho<QWidget>(chooser, "pBotaoITB")->isVisible());
            Captura(chooser, QStringLiteral("seletor-novo-protocolo"));
            Clica(chooser, "pBotaoMAPA");
        },
        [](QDialog& j) {
            QCOMPARE(j.windowTitle(), QStringLiteral("Protocolo de MAPA"));
            // Page 1 of the notebook is the editing page and page 0 the library, which is how the
            // return after the "Ok" below is recognised.
            QCOMPARE(Filho<QStackedWidget>(j, "pNoteBook")->currentIndex(), 1);
            Digita(j, "pEditNomeProtocolo", QStringLiteral("MAPA 48 horas"));
            Escolhe(j, "pComboBoxDuracao", QStringLiteral("48 Horas"));
            // The names hold accented letters in a plain char array, so they are decoded as UTF-8
            // before the lookup. Each pass adds one row, which gives the two rows checked after
            // the loop.
            for (const char* p : {"Período de Vigília (MAPA)", "Período de Sono (MAPA)"}) {
                Escolhe(j, "pComboBoxListaPeriodos", QString::fromUtf8(p));
                Clica(j, "pBotaoAdicionaPeriodo");
            }
            QCOMPARE(Filho<QTableWidget>(j, "pStringGridPeriodos")->rowCount(), 2);
            Captura(j, QStringLiteral("protocolo-edicao-mapa"));
            Clica(j, "pBotaoOkEdicao");
            QCOMPARE(Filho<QStackedWidget>(j, "pNoteBook")->currentIndex(), 0);
            // After saving, the library selects the new protocol, not the one shown before "Novo".
            QCOMPARE(Filho<QComboBox>(j, "pComboBoxProtocolos")->currentText(), QStringLiteral("MAPA 48 horas"));
            // An MRPA protocol on its editing page.
            Escolhe(j, "pComboBoxProtocolos", QStringLiteral("Protocolo de MRPA 3 dias"));
            Clica(j, "pBotaoAlterar");
            // The inner notebook follows the kind of the protocol being changed: page 1 for MRPA.
            QCOMPARE(Filho<QStackedWidget>(j, "pNoteBookTipoProduto")->currentIndex(), 1);
            QVERIFY(Filho<QToolButton>(j, "pMostraTipoProtocoloMRPAOUMAPA2")->isEnabled());
            Captura(j, QStringLiteral("protocolo-edicao-mrpa"));
            // The edit is cancelled before the window is closed, so this step leaves the MRPA
            // protocol as it was.
            Clica(j, "pBotaoCancelarEdicao");
            Clica(j, "pBotaoOK");
        },
    });
    UsaRoteiro(roteiro);
    QVERIFY(pControladorConfiguracao->AbreProtocolos());
    QVERIFY(roteiro.Concluido());
    // One row must match on all three values: the typed name, "48 Horas" stored as the number 48,
    // and TIPO 0, which is the MAPA picked in the chooser.
    QCOMPARE(m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PROTOCOLOS WHERE NOME = 'MAPA 48 horas' "
                                                 "AND DURACAO = 48 AND TIPO = 0")),
             1);
}

// Creates a period and, in the middle of the edit, visits the period-type window through its
// button. The steps therefore go periods, types, periods, and the half-filled edit has to survive
// the visit.
void TstJanelasAjustes::periodosETipos()
{
    TRoteiroJanelas roteiro({
        [](QDialog& j) {
            QCOMPARE(j.windowTitle(), QStringLiteral("Períodos"));
            Captura(j, QStringLiteral("periodos-biblioteca"));
            Clica(j, "pBotaoNovo");
            Digita(j, "pEditNomePeriodo", QStringLiteral("Sesta"));
            // The mask: four digits make the time.
            auto* inicio = Filho<QLineEdit>(j, "pEditHoraInicial");
            // home(false) puts the cursor at the start without selecting, so the four keys fill
            // the mask from its first blank and the colon is skipped: "1300" reads back as
            // "13:00".
            inicio->setFocus();
            inicio->home(false);
            QTest::keyClicks(inicio, QStringLiteral("1300"));
            QCOMPARE(inicio->text(), QStringLiteral("13:00"));
            Digita(j, "pEditHoraFinal", QStringLiteral("1459"));
            Escolhe(j, "pComboIntervalo", QStringLiteral("20 minutos"));
            Captura(j, QStringLiteral("periodos-edicao"));
            // This opens the second window while the period is still unsaved; the next step
            // belongs to it.
            Clica(j, "pBotaoEditaTiposPeriodos");
        },
        [](QDialog& tipos) { // opened from "..."
            QCOMPARE(tipos.windowTitle(), QStringLiteral("Tipos de Períodos"));
            Captura(tipos, QStringLiteral("tipos-biblioteca"));
            Clica(tipos, "pBotaoAlterar");
            Captura(tipos, QStringLiteral("tipos-edicao"));
            // The types are only looked at. Cancelling the edit first leaves them unchanged when
            // "OK" closes the window.
            Clica(tipos, "pBotaoCancelarEdicao");
            Clica(tipos, "pBotaoOK");
        },
        [](QDialog& j) {
            // The type list came back with no choice: the page asks for one.
            QCOMPARE(Filho<QComboBox>(j, "pComboBoxTipoPeriodo")->currentIndex(), -1);
            // The first "Ok" is meant to be refused, as no type is chosen. It produces the single
            // message compared after the script.
            Clica(j, "pBotaoOkEdicao");
            Escolhe(j, "pComboBoxTipoPeriodo", QStringLiteral("Vigília"));
            // With the type chosen the same button saves, and the library then shows "Sesta" with
            // its interval.
            Clica(j, "pBotaoOkEdicao");
            QCOMPARE(Filho<QComboBox>(j, "pComboBoxListaPeriodos")->currentText(), QStringLiteral("Sesta"));
            QCOMPARE(Filho<QLineEdit>(j, "pEditInformaIntervalo")->text(), QStringLiteral("20 minutos"));
            Clica(j, "pBotaoOK");
        },
    });
    UsaRoteiro(roteiro);
    QVERIFY(pControladorConfiguracao->AbrePeriodos());
    QVERIFY(roteiro.Concluido());
    // The whole list is compared, so this also proves that the second "Ok" and the visit to the
    // types window raised no message.
    QCOMPARE(m_amb->mensagens.Textos(),
             QStringList{QStringLiteral("Pressoria: Existem campos não preenchidos, por favor corrija.")});
    // The times are stored as text with the colon, and "20 minutos" as the number 20.
    QCOMPARE(m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PERIODOS WHERE NOME = 'Sesta' AND "
                                                 "HORAINICIAL = '13:00' AND HORAFINAL = '14:59' AND INTERVALO = 20")),
             1);
}

// Opens the window directly, with no controller and no script, because only the behaviour of one
// limit field matters here.
void TstJanelasAjustes::limitesSoAlgarismos()
{
    TpFrmTiposPeriodos j;
    j.show();
    // Keys and clicks need a window that is really on screen, hence the wait before the first
    // click.
    QVERIFY(QTest::qWaitForWindowExposed(&j));
    Clica(j, "pBotaoNovo");
    QLineEdit* maior = Filho<QLineEdit>(j, "pEditMaiorPAS");
    maior->setFocus();
    // Typed keys are judged one at a time: the letters are dropped and the digits kept, so "1a3x5"
    // leaves "135".
    QTest::keyClicks(maior, QStringLiteral("1a3x5"));
    QCOMPARE(maior->text(), QStringLiteral("135"));
    QTest::keyClicks(maior, QStringLiteral("9")); // three at most
    QCOMPARE(maior->text(), QStringLiteral("135"));
    // Pasted text goes through the same check.
    maior->clear();
    // A paste is judged as a whole. "8a" is refused entirely and the field stays empty; it is not
    // cut down to "8".
    QApplication::clipboard()->setText(QStringLiteral("8a"));
    maior->paste();
    QCOMPARE(maior->text(), QString());
    // The same paste with digits only is accepted, so the refusal above came from the letter.
    QApplication::clipboard()->setText(QStringLiteral("88"));
    maior->paste();
    QCOMPARE(maior->text(), QStringLiteral("88"));
}

// An empty limit must block the whole save: the window stays open, one message names the limit,
// and neither the limit nor another edited field reaches the configuration.
void TstJanelasAjustes::ambienteRecusaLimiteVazio()
{
    // Read before the window opens, to show afterwards that the stored limit did not move.
    const int antes = C().PegaMaiorLimPASVG();
    TRoteiroJanelas roteiro({
        [](QDialog& j) {
            auto* campo = Filho<QLineEdit>(j, "MaiorLimitePAS_VG");
            campo->clear();
            // This value is acceptable on its own. It is changed so that the test can see whether
            // a refused "Ok" stores the other fields.
            Digita(j, "pEditNomeServico", QStringLiteral("Não deve ficar"));
            Clica(j, "pBotaoOk");
            // Refused: still open, on the limits page, the field focused.
            QVERIFY(j.isVisible());
            // Index 3 is the limits page. The window switched to it by itself, since the script
            // never changed the page.
            QCOMPARE(Filho<QTabWidget>(j, "pPageControl")->currentIndex(), 3);
            QTest::keyClicks(campo, QStringLiteral("13a7"));
            QCOMPARE(campo->text(), QStringLiteral("137"));
            Clica(j, "pBotaoCalcelar");
        },
    });
    // The "Ambiente" window gets its script through this object instead of UsaRoteiro. It has to
    // exist before ConfiguraAmbiente is called.
    TAmbienteRoteirizado ambiente(roteiro);
    pControladorConfiguracao->ConfiguraAmbiente();
    QVERIFY(roteiro.Concluido());
    // One message only, and its text has to name the empty field as the user knows it.
    QCOMPARE(m_amb->mensagens.Quantidade(), 1);
    QVERIFY(m_amb->mensagens.UltimoTexto().contains(QStringLiteral("Maior PAS (Vigília)")));
    QCOMPARE(C().PegaMaiorLimPASVG(), antes);
    QVERIFY(C().PegaNomeServico() != QLatin1String("Não deve ficar"));
}

// Opens "Ambiente" three times with different services handed over: first without echo or diary
// print, then with the diary print, then with the echo. The buttons that depend on a service must
// be off without it and work once it is there.
void TstJanelasAjustes::ambienteTelemedicinaETestar()
{
    int aberturas = 0;
    // Takes the place of the telemedicine window: counts its openings, changes one value and
    // returns true to accept. The changed 1 must be in the configuration after "Ok".
    AjustaAbreConfigTelemedicina([&aberturas](TValoresTelemedicina& v, QObject*) {
        ++aberturas;
        v.Telemedicina = 1;
        return true;
    });
    TRoteiroJanelas roteiro({
        [&aberturas](QDialog& j) {
            // No DICOM echo handed over: both "Testar" stay off.
            QVERIFY(!Filho<QPushButton>(j, "pButtonTestarWorklist")->isEnabled());
            QVERIFY(!Filho<QPushButton>(j, "pButtonTestaEnvio")->isEnabled());
            // Ctrl+Shift+F11 is not the key; Shift+F11 is.
            QTest::keyClick(&j, Qt::Key_F11, Qt::ShiftModifier | Qt::ControlModifier);
            QCOMPARE(aberturas, 0);
            // The key goes to a field inside the window, so the shortcut has to work from there
            // and not only on the window itself.
            QTest::keyClick(Filho<QLineEdit>(j, "pEditNomeServico"), Qt::Key_F11, Qt::ShiftModifier);
            QCOMPARE(aberturas, 1);
            // The diaries' bar acts on its editor.
            auto* editor = Filho<QTextEdit>(j, "pRichEditMRPA");
            // Bold is applied to selected text, so the word is selected before the action. The
            // saved diary is then expected to be RTF with a bold mark.
            editor->setPlainText(QStringLiteral("Diário"));
            editor->selectAll();
            Filho<QAction>(j, "pBotaoNegritoMRPA")->trigger();
            QVERIFY(!Filho<QPushButton>(j, "pBotaoVisualizarDiarioMRPA")->isEnabled());
            Clica(j, "pBotaoOk");
        },
    });
    TAmbienteRoteirizado ambiente(roteiro);
    pControladorConfiguracao->ConfiguraAmbiente();
    QVERIFY(roteiro.Concluido());
    // The telemedicine value was set in the hook while "Ambiente" was open, and it is read here
    // after "Ok" closed that window.
    QCOMPARE(C().PegaTelemedicina(), 1);
    QVERIFY(rtf::EhRtf(C().PegaDiarioMRPA()));
    QVERIFY(C().PegaDiarioMRPA().contains("\\b"));
    // With the diary print handed over, "Visualizar" previews the text being
    // edited: kind 1 for MAPA, 0 for MRPA.
    QList<std::pair<int, QByteArray>> diarios;
    // The text is set and previewed but never saved, as the step ends with the cancel button. The
    // preview must therefore take its text from the editor and not from the configuration.
    TRoteiroJanelas roteiroDiario({[](QDialog& j) {
        Filho<QTextEdit>(j, "pRichEditMRPA")->setPlainText(QStringLiteral("Anote o sono"));
        Clica(j, "pBotaoVisualizarDiarioMRPA");
        Clica(j, "pBotaoVisualizarDiarioMAPA");
        Clica(j, "pBotaoCalcelar");
    }});
    TAmbienteRoteirizado comDiario(roteiroDiario);
    // The callback is set before the window opens, since the preview buttons were off in the first
    // run, which had none.
    comDiario.VisualizaDiario = [&diarios](int tipo, const QByteArray& texto) { diarios.append({tipo, texto}); };
    pControladorConfiguracao->ConfiguraAmbiente();
    QVERIFY(roteiroDiario.Concluido());
    QCOMPARE(diarios.size(), 2);
    // The calls arrive in click order, so the MRPA diary with kind 0 comes before MAPA with kind
    // 1.
    QCOMPARE(diarios[0].first, 0);
    // The preview receives RTF. TextoPuro strips the marks, and trimmed() removes any line end
    // left by the paragraph.
    QCOMPARE(rtf::TextoPuro(diarios[0].second).trimmed(), QStringLiteral("Anote o sono"));
    QCOMPARE(diarios[1].first, 1);
    // With an echo handed over, "Testar" may run.
    AjustaEcoDicom(std::make_shared<TEcoPronto>());
    TRoteiroJanelas roteiro2({[](QDialog& j) {
        // Both the outer and the inner page must be in front: isVisible() is false for a widget on
        // a hidden page, however its own state is set.
        Filho<QTabWidget>(j, "pPageControl")->setCurrentIndex(1);
        Filho<QTabWidget>(j, "pPageControlPadroes")->setCurrentIndex(3); // "Dicom"
        QVERIFY(Filho<QPushButton>(j, "pButtonTestarWorklist")->isEnabled());
        Digita(j, "pDBEditServidorWorklist", QStringLiteral("127.0.0.1"));
        Digita(j, "pDBEditPortaWorklist", QStringLiteral("104"));
        Clica(j, "pButtonTestarWorklist");
        // The result need not be there when the click returns, so QTRY_VERIFY keeps checking while
        // events are processed. Only then is the "off" image checked.
        QTRY_VERIFY(Filho<QLabel>(j, "pImgStatusWorklistOn")->isVisible());
        QVERIFY(!Filho<QLabel>(j, "pImgStatusWorklistOff")->isVisible());
        Clica(j, "pBotaoCalcelar");
    }});
    TAmbienteRoteirizado ambiente2(roteiro2);
    pControladorConfiguracao->ConfiguraAmbiente();
    QVERIFY(roteiro2.Concluido());
}

// Walks through the pages of "Ambiente" for the pictures, checking on the way which tabs the
// administrator sees and that a stored RTF diary is loaded into its editor. It ends with cancel,
// so no setting is saved.
void TstJanelasAjustes::ambientePaginas()
{
    // The escape \'e1 is the letter á in code page 1252, so the editor has to show "Diário de
    // MAPA" with its accent.
    C().AjustaDiarioMAPA(QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 "
                                           "\\b Di\\'e1rio de MAPA\\b0\\par Hora\\tab Atividade\\par}"));
    TRoteiroJanelas roteiro({[](QDialog& j) {
        auto* abas = Filho<QTabWidget>(j, "pPageControl");
        QCOMPARE(abas->tabText(0), QStringLiteral("Dados do Serviço"));
        QVERIFY(!abas->isTabVisible(5)); // "Integrador"
        QVERIFY(abas->isTabVisible(1) && abas->isTabVisible(3)); // the administrator's rights
        Captura(j, QStringLiteral("ambiente-dados-servico"));
        abas->setCurrentIndex(1);
        auto* padroes = Filho<QTabWidget>(j, "pPageControlPadroes");
        // The names follow the order of the inner tabs: entry i is the picture of page i. A tab
        // added or moved needs the same change here and in the loop's limit.
        const char* const nomes[] = {"ambiente-sistema", "ambiente-gravadores", "ambiente-funcao-renal",
                                     "ambiente-dicom"};
        for (int i = 0; i < 4; ++i) {
            padroes->setCurrentIndex(i);
            Captura(j, QLatin1String(nomes[i]));
        }
        abas->setCurrentIndex(2);
        auto* diarios = Filho<QTabWidget>(j, "pPageControlDiarios");
        QVERIFY(Filho<QTextEdit>(j, "pRichEditMAPA")->toPlainText().startsWith(QStringLiteral("Diário de MAPA")));
        Captura(j, QStringLiteral("ambiente-diario-mapa"));
        // In the diaries, limits and reports alike, inner page 0 is MAPA and page 1 is MRPA.
        diarios->setCurrentIndex(1);
        Captura(j, QStringLiteral("ambiente-diario-mrpa"));
        abas->setCurrentIndex(3);
        auto* limites = Filho<QTabWidget>(j, "pPageControlLimites");
        Captura(j, QStringLiteral("ambiente-limites-mapa"));
        limites->setCurrentIndex(1);
        Captura(j, QStringLiteral("ambiente-limites-mrpa"));
        abas->setCurrentIndex(4);
        auto* relatorios = Filho<QTabWidget>(j, "pPageControlRelatorios");
        Captura(j, QStringLiteral("ambiente-relatorio-mapa"));
        relatorios->setCurrentIndex(1);
        Captura(j, QStringLiteral("ambiente-relatorio-mrpa"));
        Clica(j, "pBotaoCalcelar");
    }});
    TAmbienteRoteirizado ambiente(roteiro);
    pControladorConfiguracao->ConfiguraAmbiente();
    QVERIFY(roteiro.Concluido());
}

void TstJanelasAjustes::ambienteListaAsPortas()
{
    // The machine's ports as the system lists them; the recorders' lists
    // are the port drop-down, as the program installs it.
    AjustaFontePortas([] {
        // The list is deliberately out of order and holds a parallel port. The drop-downs must
        // leave out /dev/lp0 and put ttyS0 before ttyUSB0, which gives the two items checked in
        // the step.
        return QList<TPortaSistema>{{QStringLiteral("/dev/ttyUSB0"), TPortaSistema::Serial},
                                    {QStringLiteral("/dev/lp0"), TPortaSistema::Paralela},
                                    {QStringLiteral("/dev/ttyS0"), TPortaSistema::Serial}};
    });
    // Must come before the window is built, as that is when its port lists are made.
    RegistraListasPortasAmbiente();
    C().AjustaKD5093Habilitado(true);
    // A port already stored, so that the drop-down must open on it and not on its first item,
    // ttyS0.
    C().AjustaPortaComKD5093(QStringLiteral("/dev/ttyUSB0"));
    TRoteiroJanelas roteiro({[](QDialog& j) {
        for (const char* nome : {"pComboBoxPortaABPM04", "pComboBoxPortaBlueBP05", "pComboBoxPorta58317",
                                 "pComboBoxPortaKD5093"}) {
            // The lookup by QComboBox succeeds for a plain drop-down too. The cast is what proves
            // the installed kind is used, and a null result fails with the list's name.
            auto* lista = qobject_cast<TComboBoxPortas*>(Filho<QComboBox>(j, nome));
            QVERIFY2(lista, nome);
            QCOMPARE(lista->PegaTipoPortas(), tpSeriais);
            QCOMPARE(lista->PegaTipoPesquisa(), tpRegistro);
            QCOMPARE(lista->count(), 2); // the serial ports, sorted
            QCOMPARE(lista->itemText(0), QStringLiteral("/dev/ttyS0"));
            QCOMPARE(lista->itemText(1), QStringLiteral("/dev/ttyUSB0"));
        }
        QCOMPARE(Filho<QComboBox>(j, "pComboBoxPortaKD5093")->currentText(), QStringLiteral("/dev/ttyUSB0"));
        // The other port is chosen, so the value read after "Ok" can only come from this window
        // and not from the setup above.
        Escolhe(j, "pComboBoxPortaKD5093", QStringLiteral("/dev/ttyS0"));
        Clica(j, "pBotaoOk");
    }});
    TAmbienteRoteirizado ambiente(roteiro);
    pControladorConfiguracao->ConfiguraAmbiente();
    QVERIFY(roteiro.Concluido());
    QCOMPARE(C().PegaPortaComKD5093(), QStringLiteral("/dev/ttyS0"));
}

// Covers both tabs of the users window: starting and cancelling a new user, then creating a
// profile whose ticked boxes must end up in one stored number.
void TstJanelasAjustes::usuariosPerfil()
{
    TRoteiroJanelas roteiro({[](QDialog& j) {
        // Holds because the Usuarios hook in UsaRoteiro builds exactly this class. The step needs
        // its members, such as the tab bar and the privilege boxes.
        auto* w = static_cast<TpFrmUsuarios*>(&j);
        Captura(j, QStringLiteral("usuarios-usuarios"));
        Clica(j, "pBotaoNovoUsuario");
        // The tabs do not change while a user is being edited.
        QTest::mouseClick(w->pPageControlUsuariosEPerfis->tabBar(), Qt::LeftButton, {},
                          w->pPageControlUsuariosEPerfis->tabBar()->tabRect(1).center());
        QCOMPARE(w->pPageControlUsuariosEPerfis->currentIndex(), 0);
        QVERIFY(w->pBotaoNovoUsuario->text().isEmpty()); // hidden page: no accelerator
        QCOMPARE(w->pBotaoUsuarioOk->text(), QStringLiteral("&Ok"));
        Captura(j, QStringLiteral("usuarios-dados-usuario"));
        // The edit has to end before the page can change; the tab click during it was ignored.
        Clica(j, "pBotaoCancelarUsuario");
        w->pPageControlUsuariosEPerfis->setCurrentIndex(1);
        Captura(j, QStringLiteral("usuarios-perfis"));
        Clica(j, "pBotaoNovoPerfil");
        Digita(j, "pEditDesignacao", QStringLiteral("Médicos"));
        // Box i stands for bit i of PRIVILEGIOS. Boxes 0, 2 and 8 give 1 + 4 + 256 = 261, the
        // value looked for in the database.
        for (int i : {0, 2, 8})
            w->ItensPrivilegiosPerfil[i]->click();
        Captura(j, QStringLiteral("usuarios-privilegios"));
        Clica(j, "pBotaoOkPerfil");
        Clica(j, "pBotaoOkUsuarios");
    }});
    UsaRoteiro(roteiro);
    QVERIFY(pControladorConfiguracao->AbreUsuarios());
    QVERIFY(roteiro.Concluido());
    QCOMPARE(m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PERFUSUARIOS WHERE DESIGNACAO = 'Médicos' "
                                                 "AND PRIVILEGIOS = 261")),
             1);
}

// A row gives the mode the chooser is opened in, the button to click and the kind expected back.
// AFR is tried in mode 0, the only mode that shows it.
void TstJanelasAjustes::seletorDeExame_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("botao"); // "X" closes
    QTest::addColumn<int>("tipo");
    QTest::newRow("novo exame, AFR") << 0 << "pBotaoAFR" << 3;
    QTest::newRow("novo protocolo, MRPA") << 1 << "pBotaoMRPA" << 1;
    QTest::newRow("ler gravador, fechado") << 2 << "X" << -1;
}

// Runs one row through EscolheTipoExame, so the answer passes through the hook from UsaRoteiro.
// The step checks the layout for the mode before it clicks.
void TstJanelasAjustes::seletorDeExame()
{
    QFETCH(int, modo);
    QFETCH(QString, botao);
    QFETCH(int, tipo);
    TRoteiroJanelas roteiro({[modo, botao](QDialog& j) {
        auto* s = static_cast<TpFrmSelecaoTipoExame*>(&j);
        // ITB and AFR are offered in mode 0 only. In the other modes MAPA and MRPA remain and move
        // to the fixed places checked below.
        QCOMPARE(s->pBotaoITB->isVisible(), modo == 0);
        QCOMPARE(s->pBotaoAFR->isVisible(), modo == 0);
        if (modo != 0) {
            // Side by side near the middle.
            QCOMPARE(s->pBotaoMAPA->x(), 200);
            QCOMPARE(s->pBotaoMRPA->x(), 395);
            QVERIFY(s->pLabelMensagem->text().contains(QString(28, QLatin1Char(' '))));
        }
        Captura(j, QStringLiteral("seletor-modo-%1").arg(modo));
        // "X" is a mark in the data table and no object name, so this case clicks the member
        // directly instead of searching by name.
        if (botao == QLatin1String("X"))
            QTest::mouseClick(s->LabelX, Qt::LeftButton);
        else
            Clica(j, qPrintable(botao));
    }});
    UsaRoteiro(roteiro);
    QCOMPARE(EscolheTipoExame(modo), tipo);
    QVERIFY(roteiro.Concluido());
}

QTEST_MAIN(TstJanelasAjustes)
#include "tst_janelasajustes.moc"
