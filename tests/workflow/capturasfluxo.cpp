// Not a test: walks the patients and exams workflow in the real main window
// on a fresh database and saves a picture of each step into a folder, for a
// person to look at: capturas_fluxo <pasta de saída>. Run under a real X
// server (xvfb-run) with PRESSORIA_TEMPLATE_DB pointing at the template
// database of the tests.
#include "programateste.h"

#include "settings/ui/frmselecaotipoexame.h"
#include "settings/ui/janelasconfiguracao.h"
#include "store/datamodule.h"
#include "workflow/controladorexame.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>

namespace {
QString g_pasta;
int g_numero = 0;

void Espera()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

void Captura(QWidget* w, const QString& nome)
{
    Espera();
    const QString arquivo = g_pasta + QStringLiteral("/%1_%2.png").arg(++g_numero, 2, 10, QLatin1Char('0')).arg(nome);
    w->grab().save(arquivo);
    QTextStream(stdout) << arquivo << " — " << w->window()->windowTitle() << "\n";
}

// A new exam through the chooser: its picture, then the kind's button.
void NovoExamePeloSeletor(TProgramaTeste& j, const char* botao, const QString& nome)
{
    QTimer::singleShot(200, [botao, nome] {
        if (!pFrmSelecaoTipoExame)
            return;
        Captura(pFrmSelecaoTipoExame, nome);
        pFrmSelecaoTipoExame->findChild<QAbstractButton*>(QLatin1String(botao))->click();
    });
    j.Cadastro()->pBotaoNovoExame->click();
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    if (argc < 2) {
        QTextStream(stderr) << "uso: capturas_fluxo <pasta de saída>\n";
        return 2;
    }
    g_pasta = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_pasta);
    TProgramaTeste j;
    j.mensagens.RespostaPadrao(BotaoNao);
    // The program's own windows (the exam-kind chooser), not the fixture's answer.
    RegistraJanelasConfiguracao();
    TpFrmPrincipal& w = *j.janela;
    w.resize(1280, 960);
    Captura(&w, QStringLiteral("inicio"));

    // Register a patient.
    w.Acao(QStringLiteral("pMenuItemNovo"))->trigger();
    TPaginaPaciente* p = j.Paciente();
    p->pEditNomeDoPaciente->setText(QStringLiteral("Maria das Graças Oliveira"));
    p->pMaskEditDataNasc->setText(QStringLiteral("14/03/1961"));
    p->pComboBoxSexo->setCurrentText(QStringLiteral("Feminino"));
    p->pEditNroProntuario->setText(QStringLiteral("4521"));
    p->pEditCidade->setText(QStringLiteral("Belo Horizonte"));
    p->pComboBoxUF->setCurrentText(QStringLiteral("MG"));
    Captura(&w, QStringLiteral("paciente"));
    p->pBotaoOkPaciente->click();
    Captura(&w, QStringLiteral("cadastro"));

    // A MAPA exam through the chooser; its data page filled in.
    NovoExamePeloSeletor(j, "pBotaoMAPA", QStringLiteral("seletor"));
    TPaginaDadosExame* d = j.Dados();
    d->pEditPeso->setText(QStringLiteral("72,50"));
    TProgramaTeste::Sai(d->pEditPeso);
    d->pEditAltura->setText(QStringLiteral("165"));
    TProgramaTeste::Sai(d->pEditAltura);
    d->pMemoIndicacao->setPlainText(QStringLiteral("Investigação de hipertensão do avental branco."));
    TProgramaTeste::Sai(d->pMemoIndicacao);
    d->pMemoMedicamentos->setPlainText(QStringLiteral("Losartana 50 mg"));
    TProgramaTeste::Sai(d->pMemoMedicamentos);
    d->pEditHoraInicioMonitorizacao->setText(QStringLiteral("08:00"));
    TProgramaTeste::Sai(d->pEditHoraInicioMonitorizacao);
    Captura(&w, QStringLiteral("dados_mapa"));
    d->pBotaoAlterarDataInicialExame->click();
    Captura(&w, QStringLiteral("calendario"));
    const QDate dia = QDate::currentDate().addDays(1);
    d->pCalendario->setSelectedDate(dia);
    emit d->pCalendario->clicked(dia);
    Captura(&w, QStringLiteral("data_escolhida"));

    // Save, close, reopen from the exams grid.
    w.Acao(QStringLiteral("pMenuItemSalvarExame"))->trigger();
    Captura(&w, QStringLiteral("salvo"));
    w.Acao(QStringLiteral("pMenuItemFecharExame"))->trigger();
    Captura(&w, QStringLiteral("fechado"));
    w.Acao(QStringLiteral("pMenuItemCadastro"))->trigger();
    Captura(&w, QStringLiteral("cadastro_com_exame"));
    j.Cadastro()->pBotaoEditarExame->click();
    Captura(&w, QStringLiteral("reaberto"));
    w.Acao(QStringLiteral("pMenuItemFecharExame"))->trigger();

    // The data page of the other kinds.
    const struct {
        const char* botao;
        const char* nome;
        const char* aba;
    } tipos[] = {{"pBotaoMRPA", "mrpa", nullptr}, {"pBotaoITB", "itb", "pTabSheetMedidasITB"},
                 {"pBotaoAFR", "afr", "pTabSheetAFR"}};
    for (const auto& t : tipos) {
        w.Acao(QStringLiteral("pMenuItemCadastro"))->trigger();
        NovoExamePeloSeletor(j, t.botao, QStringLiteral("seletor_") + QLatin1String(t.nome));
        Captura(&w, QStringLiteral("dados_") + QLatin1String(t.nome));
        if (t.aba) {
            if (QWidget* aba = w.Pagina(QLatin1String(t.aba)))
                if (auto* abas = w.findChild<QTabWidget*>(QStringLiteral("suiPageControlAnalise")))
                    abas->setCurrentWidget(aba->parentWidget());
            Captura(&w, QStringLiteral("aba_") + QLatin1String(t.nome));
        }
        w.Acao(QStringLiteral("pMenuItemFecharExame"))->trigger();
    }
    for (const QString& m : j.mensagens.Textos())
        QTextStream(stdout) << "mensagem: " << m << "\n";
    return 0;
}
