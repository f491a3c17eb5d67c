// Not a test: the exam screens a clinic trips on, in the program as main()
// assembles it, at the least screen the program supports (1024 × 768), each
// saved as a picture for a person to look at: capturas_tela_exame <pasta>.
// The data page of an ambulatory exam with its recorder options, the
// patients grid, "Todos os Períodos", the hourly means and the pressure
// wave dialog reached from the readings grid. Run under a real X server
// (xvfb-run -s '-screen 0 1024x768x24') with PRESSORIA_TEMPLATE_DB pointing
// at the template database of the tests.
#include "capturastela.h"
#include "kd5093imagem.h"
#include "programateste.h"

#include "exam/examemrpa.h"
#include "settings/selecaotipoexame.h"
#include "workflow/controladorexame.h"

#include <QApplication>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>

namespace {
// The sheet 'folha' to the front of its page control.
void Mostra(TpFrmPrincipal& w, const char* folha)
{
    QWidget* f = w.findChild<QWidget*>(QLatin1String(folha));
    if (auto* abas = f ? qobject_cast<QTabWidget*>(f->parentWidget()->parentWidget()) : nullptr)
        abas->setCurrentWidget(f);
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString pasta = capturas::PastaSaida(argc, argv, "capturas_tela_exame");
    if (pasta.isEmpty())
        return 2;
    capturas::TCapturas Captura(pasta);
    TProgramaTeste j;
    j.mensagens.RespostaPadrao(BotaoNao);
    TpFrmPrincipal& w = *j.janela;
    w.showNormal();
    w.setGeometry(QRect(QPoint(0, 0), QSize(1024, 768)));

    for (const char* nome : {"Maria das Graças Oliveira dos Santos", "João Batista de Albuquerque Cavalcanti",
                             "Ana Lúcia Ferreira"})
        j.NovoPaciente(QString::fromUtf8(nome), QStringLiteral("14/03/1961"));
    AjustaEscolheTipoExame([](int) { return int(ExameMAPA); });
    j.Cadastro()->pBotaoNovoExame->click();
    TPaginaDadosExame* d = j.Dados();
    d->pEditPeso->setText(QStringLiteral("72,5"));
    TProgramaTeste::Sai(d->pEditPeso);
    d->pEditAltura->setText(QStringLiteral("165"));
    TProgramaTeste::Sai(d->pEditAltura);
    d->pMemoIndicacao->setPlainText(QStringLiteral("Investigação de hipertensão do avental branco."));
    TProgramaTeste::Sai(d->pMemoIndicacao);
    Captura(&w, QStringLiteral("dados_mapa_opcoes_do_gravador"));

    // A day of readings from a KD5093 (with their waves), then saved.
    auto* e = dynamic_cast<TExameMRPA*>(pControladorExame->Exame);
    const QByteArray onda = QByteArray::fromHex("000037170A480046 5802BC022003 0000") + TImagemKD5093::Onda(1024);
    for (int i = 0; i < 40; ++i)
        e->AdicionaMedida(e->PegaDataExame() + (i + 1) / 48.0 + 0.2 / 24, 112 + (i * 7) % 38, 68 + (i * 5) % 24,
                          64 + i % 15, 90 + i % 9, 44 + i % 6, false, false, false, true, QString(),
                          QStringLiteral("M"), onda);
    pControladorExame->AjustaGravador(QStringLiteral("45093"));
    pControladorExame->AtualizaExame();
    j.Clica("pBotaoSalvarExame");

    Mostra(w, "pTabSheetEstatisticas");
    Mostra(w, "suiTabSheetTodosPeriodos");
    Captura(&w, QStringLiteral("todos_os_periodos"));
    Mostra(w, "pTabShetMediaHoraria_Estatisticas");
    auto* horaria = j.Pagina<TPaginaEstatisticas>("pTabSheetEstatisticas")->pStringGridMediaHoraria;
    horaria->scrollToItem(horaria->item(20, 0), QAbstractItemView::PositionAtTop);
    Captura(&w, QStringLiteral("media_horaria"));

    // The wave of a reading, from the readings grid's menu.
    Mostra(w, "pTabSheetMedidas");
    auto* medidas = j.Pagina<TPaginaMedidas>("pTabSheetMedidas");
    medidas->pStringGridMedidas->setCurrentCell(4, 0);
    Captura(&w, QStringLiteral("medidas_com_onda"));
    j.modais.Espera([&Captura](QWidget& dialogo) {
        dialogo.move(180, 160);
        Captura(&dialogo, QStringLiteral("onda_da_medida"));
        if (auto* janela = qobject_cast<QDialog*>(&dialogo))
            janela->accept();
    });
    medidas->pMenuItemOnda->trigger();

    j.Clica("pBotaoFecharExame");
    j.Clica("pBotaoPacientes");
    Captura(&w, QStringLiteral("grade_de_pacientes"));
    for (const QString& m : j.mensagens.Textos())
        QTextStream(stdout) << "mensagem: " << m << "\n";
    return 0;
}
