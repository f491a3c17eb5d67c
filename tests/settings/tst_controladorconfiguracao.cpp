// The settings controller: the skin applied at start from the stored style
// or file, the side panel, the first run seen once, the skin chooser's
// rules and its "&Ok"/"&Cancel", and the interval look-ups. The first-run
// question needs the windows it leads to.
#include "ambienteconfiguracao.h"
#include "settings/pele.h"
#include "platform/registro.h"

#include <QFile>
#include <QTest>

namespace {

QStringList g_folhas; // the sheets applied to the whole program, in order

QString Texto(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(ilegível)");
}

// The shipped sheet of a built-in skin, from the source tree.
QString FolhaDistribuida(const char* nome)
{
    return Texto(QStringLiteral(PRESSORIA_RECURSOS "/skins/") + QLatin1String(nome) + QStringLiteral(".qss"));
}

void GravaGeral(const QString& nome, const QString& valor)
{
    TRegistro r;
    QVERIFY(r.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\Geral"), true));
    r.EscreveTexto(nome, valor);
    r.Sincroniza();
}

QString LeGeral(const QString& nome)
{
    TRegistro r;
    return r.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\Geral"), false) ? r.LeTexto(nome) : QString();
}

QString GravaArquivo(const TAmbienteTeste& amb, const QString& nome, const QByteArray& conteudo)
{
    QFile f(amb.Arquivo(nome));
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(conteudo);
    return f.fileName();
}

} // namespace

class TstControladorConfiguracao : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void peleNoInicio_data();
    void peleNoInicio();
    void painelLateral_data();
    void painelLateral();
    void primeiraExecucaoUmaVez_data();
    void primeiraExecucaoUmaVez();
    void escolhaPele_data();
    void escolhaPele();
    void mudarPele_data();
    void mudarPele();
    void mudarPeleFalhaAoGravar();
    void intervalos();
};

void TstControladorConfiguracao::initTestCase()
{
    AjustaAplicadorPele([](const QString& folha) { g_folhas << folha; });
}

void TstControladorConfiguracao::init()
{
    g_folhas.clear();
    TControladorConfiguracao::AjustaExibeEscolhaPele({});
}

void TstControladorConfiguracao::cleanupTestCase() { AjustaAplicadorPele({}); }

void TstControladorConfiguracao::peleNoInicio_data()
{
    QTest::addColumn<QString>("estilo");       // stored "EstiloInterface"; "" leaves it unset
    QTest::addColumn<QString>("arquivo");      // stored "ArquivoSkin": "ok" a readable file, "falta" a missing one
    QTest::addColumn<int>("estiloAplicado");
    QTest::addColumn<QString>("folha");        // expected sheet: a shipped skin's name, "arquivo" or ""
    QTest::addColumn<bool>("aviso");
    QTest::newRow("valores de fabrica") << "" << "" << 2 << "" << false;
    QTest::newRow("estilo 2 sem arquivo") << "2" << "" << 2 << "" << false;
    QTest::newRow("MacOS") << "1" << "" << 1 << "macos" << false;
    QTest::newRow("DeepBlue") << "3" << "" << 3 << "deepblue" << false;
    QTest::newRow("Protein") << "4" << "" << 4 << "protein" << false;
    QTest::newRow("BlueGlass") << "5" << "" << 5 << "blueglass" << false;
    QTest::newRow("estilo inexistente") << "9" << "" << 9 << "" << false;
    QTest::newRow("arquivo externo") << "0" << "ok" << 0 << "arquivo" << false;
    QTest::newRow("arquivo vence o estilo") << "4" << "ok" << 0 << "arquivo" << false;
    QTest::newRow("arquivo ausente") << "0" << "falta" << 0 << "" << true;
}

void TstControladorConfiguracao::peleNoInicio()
{
    QFETCH(QString, estilo);
    QFETCH(QString, arquivo);
    QFETCH(int, estiloAplicado);
    QFETCH(QString, folha);
    QFETCH(bool, aviso);
    TAmbienteConfiguracao amb(false);
    const QByteArray externa("QWidget { color: #123456; }\n");
    const QString caminho = arquivo == QLatin1String("ok") ? GravaArquivo(amb.Ambiente(), "minha.qss", externa)
                            : arquivo == QLatin1String("falta") ? amb.Ambiente().Arquivo("falta.qss")
                                                                 : QString();
    if (!estilo.isEmpty())
        GravaGeral(QStringLiteral("EstiloInterface"), estilo);
    if (!caminho.isEmpty())
        GravaGeral(QStringLiteral("ArquivoSkin"), caminho);

    pControladorConfiguracao->CarregaConfiguracao();
    QCOMPARE(pControladorConfiguracao->PegaEstiloAplicado(), estiloAplicado);
    QCOMPARE(pControladorConfiguracao->PegaArquivoSkinAplicado(), caminho);
    const QString esperada = folha.isEmpty()                    ? QString()
                             : folha == QLatin1String("arquivo") ? QString::fromUtf8(externa)
                                                                 : FolhaDistribuida(qPrintable(folha));
    QCOMPARE(g_folhas, QStringList({esperada}));
    QCOMPARE(amb.mensagens.Quantidade(), int(aviso));
    if (aviso)
        QVERIFY(amb.mensagens.Textos()[0].startsWith(
            QStringLiteral("Atenção: Não foi possível ler o arquivo de estilo")));
}

void TstControladorConfiguracao::painelLateral_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("fixado");
    QTest::newRow("desligado") << "0" << true;
    QTest::newRow("ligado") << "1" << false;
}

void TstControladorConfiguracao::painelLateral()
{
    QFETCH(QString, valor);
    QFETCH(bool, fixado);
    TAmbienteConfiguracao amb(false);
    GravaGeral(QStringLiteral("DefaultSidePanel"), valor);
    pControladorConfiguracao->CarregaConfiguracao();
    QCOMPARE(amb.janela.eventos.contains(QStringLiteral("lateral")), fixado);
}

void TstControladorConfiguracao::primeiraExecucaoUmaVez_data()
{
    QTest::addColumn<int>("resposta");
    QTest::addColumn<QStringList>("abertas");
    QTest::newRow("sim") << int(BotaoSim) << QStringList{"usuarios", "ambiente"};
    QTest::newRow("não") << int(BotaoNao) << QStringList();
}

void TstControladorConfiguracao::primeiraExecucaoUmaVez()
{
    QFETCH(int, resposta);
    QFETCH(QStringList, abertas);
    TAmbienteConfiguracao amb;
    // A program without the settings windows cannot ask: the first run
    // waits for a start that can.
    QVERIFY(!pControladorConfiguracao->VerificaPrimeiraExecucao());
    QCOMPARE(amb.mensagens.Quantidade(), 0);
    QCOMPARE(LeGeral(QStringLiteral("PrimeiraExecucao")), QStringLiteral("1"));
    amb.Reinicia();

    QStringList abertasAgora;
    TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao::Usuarios, [&abertasAgora] {
        abertasAgora << QStringLiteral("usuarios");
        return true;
    });
    struct TJanelaAmbienteFalsa : TJanelaAmbiente {
        QStringList* abertas = nullptr;
        void MostraValores() override {}
        bool Executa() override
        {
            *abertas << QStringLiteral("ambiente");
            return false;
        }
    } ambiente;
    ambiente.abertas = &abertasAgora;
    pJanelaAmbiente = &ambiente;
    amb.mensagens.RespostaPadrao(resposta);
    QVERIFY(pControladorConfiguracao->VerificaPrimeiraExecucao());
    QCOMPARE(amb.mensagens.Textos(),
             QStringList{QStringLiteral("Atenção: Esta é a primeira vez que o Pressoria está sendo executado e\n"
                                        "é necessária uma rápida configuração.\nDeseja configurar agora?")});
    QCOMPARE(abertasAgora, abertas);
    QCOMPARE(LeGeral(QStringLiteral("PrimeiraExecucao")), QStringLiteral("0"));
    QVERIFY(!pControladorConfiguracao->VerificaPrimeiraExecucao());
    amb.Reinicia(); // the next start on this workstation
    QVERIFY(!pControladorConfiguracao->VerificaPrimeiraExecucao());
    QCOMPARE(amb.mensagens.Quantidade(), 1);
    pJanelaAmbiente = nullptr;
    TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao::Usuarios, {});
}

void TstControladorConfiguracao::escolhaPele_data()
{
    QTest::addColumn<int>("estilo");          // the main window's style and file at the start
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("cliques");     // digits: items chosen; "a": the "..." button
    QTest::addColumn<QString>("escolhido");   // what the file dialog answers ("" cancels)
    QTest::addColumn<int>("dialogos");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("estiloFinal");
    QTest::addColumn<QString>("arquivoFinal"); // what "&Ok" would store
    QTest::addColumn<bool>("alterar");
    QTest::newRow("sem mudanca") << 2 << "" << "" << "" << 0 << 2 << 2 << "" << false;
    QTest::newRow("MacOS") << 2 << "" << "1" << "" << 0 << 1 << 1 << "" << false;
    QTest::newRow("externo vazio abre e cancela") << 3 << "" << "0" << "" << 1 << 3 << 3 << "" << false;
    QTest::newRow("externo vazio abre e escolhe") << 3 << "" << "0" << "/pele/a.qss" << 1 << 0 << 0 << "/pele/a.qss"
                                                  << true;
    QTest::newRow("externo com caminho nao abre") << 0 << "/p.qss" << "40" << "" << 0 << 0 << 0 << "/p.qss" << true;
    QTest::newRow("externo ja escolhido troca arquivo") << 0 << "/p.qss" << "a" << "/q.qss" << 1 << 0 << 0 << "/q.qss"
                                                        << true;
    QTest::newRow("estilo embutido esquece o arquivo") << 0 << "/p.qss" << "5" << "" << 0 << 5 << 5 << "" << false;
    QTest::newRow("cancelar volta ao estilo anterior") << 4 << "/p.qss" << "0a" << "" << 1 << 4 << 4 << "" << false;
    QTest::newRow("estilo sem item") << 9 << "" << "" << "" << 0 << -1 << 9 << "" << false;
}

void TstControladorConfiguracao::escolhaPele()
{
    QFETCH(int, estilo);
    QFETCH(QString, arquivo);
    QFETCH(QString, cliques);
    QFETCH(QString, escolhido);
    QFETCH(int, dialogos);
    QFETCH(int, item);
    QFETCH(int, estiloFinal);
    QFETCH(QString, arquivoFinal);
    QFETCH(bool, alterar);
    TEscolhaPele e;
    int abertos = 0;
    e.EscolheArquivo = [&] {
        ++abertos;
        return escolhido;
    };
    e.Inicia(estilo, arquivo);
    for (QChar c : cliques)
        c == u'a' ? e.ClicaAlterarArquivo() : e.ClicaItem(c.digitValue());
    QCOMPARE(abertos, dialogos);
    QCOMPARE(e.PegaItem(), item);
    QCOMPARE(e.PegaEstilo(), estiloFinal);
    QCOMPARE(e.PegaArquivoEscolhido(), arquivoFinal);
    QCOMPARE(e.PegaAlterarHabilitado(), alterar);
}

void TstControladorConfiguracao::mudarPele_data()
{
    QTest::addColumn<QString>("cliques");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("estiloGravado");
    QTest::addColumn<QString>("folha");
    QTest::newRow("ok sem mudanca") << "" << true << "2" << "";
    QTest::newRow("MacOS") << "1" << true << "1" << "macos";
    QTest::newRow("arquivo externo") << "0" << true << "0" << "arquivo";
    QTest::newRow("cancel") << "3" << false << "" << "-";
}

void TstControladorConfiguracao::mudarPele()
{
    QFETCH(QString, cliques);
    QFETCH(bool, ok);
    QFETCH(QString, estiloGravado);
    QFETCH(QString, folha);
    TAmbienteConfiguracao amb;
    const QString externo = GravaArquivo(amb.Ambiente(), "minha.qss", "QLabel { color: red; }");
    g_folhas.clear();
    amb.janela.eventos.clear();
    TControladorConfiguracao::AjustaExibeEscolhaPele([&](TEscolhaPele& e) {
        // The chooser opens on the main window's skin.
        if (e.PegaItem() != 2 || e.PegaEstilo() != 2)
            return false;
        e.EscolheArquivo = [&] { return externo; };
        for (QChar c : cliques)
            e.ClicaItem(c.digitValue());
        return ok;
    });
    pControladorConfiguracao->MudarPele();
    if (!ok) {
        QVERIFY(g_folhas.isEmpty());
        QVERIFY(amb.janela.eventos.isEmpty());
        QCOMPARE(LeGeral(QStringLiteral("EstiloInterface")), QStringLiteral("2"));
        return;
    }
    QCOMPARE(amb.janela.eventos, QStringList({"painel+", "painel-"}));
    const QString esperada = folha.isEmpty() ? QString()
                             : folha == QLatin1String("arquivo") ? Texto(externo)
                                                                 : FolhaDistribuida(qPrintable(folha));
    QCOMPARE(g_folhas, QStringList({esperada}));
    // Saved: the next start shows the same.
    QCOMPARE(LeGeral(QStringLiteral("EstiloInterface")), estiloGravado);
    QCOMPARE(LeGeral(QStringLiteral("ArquivoSkin")), folha == QLatin1String("arquivo") ? externo : QString());
    g_folhas.clear();
    amb.Reinicia();
    QCOMPARE(g_folhas, QStringList({esperada}));
}

void TstControladorConfiguracao::mudarPeleFalhaAoGravar()
{
    TAmbienteConfiguracao amb;
    amb.janela.eventos.clear();
    TControladorConfiguracao::AjustaExibeEscolhaPele([](TEscolhaPele& e) {
        e.ClicaItem(3);
        return true;
    });
    amb.Banco().Conexao().Fecha();
    QVERIFY_THROWS_EXCEPTION(db::EBancoDeDados, pControladorConfiguracao->MudarPele());
    // The panel does not stay over the window after the failure.
    QCOMPARE(amb.janela.eventos, QStringList({"painel+", "painel-"}));
}

void TstControladorConfiguracao::intervalos()
{
    TAmbienteConfiguracao amb;
    const QStringList lista = pControladorConfiguracao->PegaListaIntervalos();
    QCOMPARE(lista.size(), amb.Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM INTERVALOS")));
    QVERIFY(!lista.isEmpty());
    for (const QString& d : lista) {
        const int minutos = pControladorConfiguracao->PegaMinutosIntervalo(d);
        QVERIFY(minutos > 0);
        QCOMPARE(pControladorConfiguracao->PegaDescricaoIntervalo(minutos), d);
    }
    QCOMPARE(pControladorConfiguracao->PegaMinutosIntervalo(QStringLiteral("nunca")), -1);
    QCOMPARE(pControladorConfiguracao->PegaDescricaoIntervalo(-5), QString());
}

QTEST_GUILESS_MAIN(TstControladorConfiguracao)
#include "tst_controladorconfiguracao.moc"
