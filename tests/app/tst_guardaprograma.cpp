// No error raised while a user's action is handled ends the program: the
// assembled program on its own application object, as main() runs it. A
// search text longer than its column finds nothing without asking the
// database (nothing moves, no box); a database that fails under a search
// box, a grid, a dialog's button, a timer or the integration listener gives
// its box (the listener its "NOK") and the program goes on; what escapes
// every handler still ends in a box.
#include "programateste.h"
#include "../exchange/pontaintegrador.h"

#include "app/aplicacao.h"
#include "platform/registro.h"
#include "reports/ui/frmbiblioteca.h"
#include "store/datamodule.h"
#include "store/modelopacientes.h"
#include "workflow/ui/paginacadastro.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include <stdexcept>

using namespace ponta;

namespace {

constexpr int kLarguraNome = 100;
constexpr int kLarguraProntuario = 64;
constexpr qint64 kIdAna = 1;
constexpr qint64 kIdLongo = 2;
// Enough patients for the register to read them a page at a time.
constexpr int kOutros = TModeloPacientes::kLinhasPorPagina + 50;

const QString kNomeLongo = QStringLiteral("Zuleica ").leftJustified(kLarguraNome, u'Q');
const QString kProntuarioLongo = QStringLiteral("P").leftJustified(kLarguraProntuario, u'7');
const QString kConexaoFechada = QStringLiteral("A conexão com a base de dados não está aberta.");

} // namespace

class TstGuardaPrograma : public QObject {
    Q_OBJECT

    std::unique_ptr<TProgramaTeste> m_j;
    quint16 m_porta = 0;

    TModeloPacientes& Pacientes() { return pDataModule->pSQLClientDataSetPacientes; }
    qint64 Selecionado() { return Pacientes().Campo(QStringLiteral("ID")).ComoInteiro(); }
    QLineEdit* Busca(const QString& nome) { return m_j->Cadastro()->findChild<QLineEdit*>(nome); }
    QTableView* Grade() { return m_j->Cadastro()->pDBGridPacientes; }

    void Cadastra()
    {
        db::TConexao& c = pDataModule->pSQLConnection;
        db::TTransacao t(c);
        auto insere = [&](qint64 id, const QString& nome, const QString& prontuario) {
            db::TConsulta q(c,
                            QStringLiteral("INSERT INTO PACIENTES (ID, NOME, SEXO, PRONTUARIO) "
                                           "VALUES (:ID, :NOME, 'F', :PRONTUARIO)"),
                            &t);
            q.Param(QStringLiteral("ID")).AjustaInteiro(id);
            q.Param(QStringLiteral("NOME")).AjustaTexto(nome);
            q.Param(QStringLiteral("PRONTUARIO")).AjustaTexto(prontuario);
            q.Executa();
        };
        insere(kIdAna, QStringLiteral("Ana Teste"), QStringLiteral("1"));
        insere(kIdLongo, kNomeLongo, kProntuarioLongo);
        for (int i = 1; i <= kOutros; ++i)
            insere(100 + i, QStringLiteral("Paciente %1").arg(i, 3, 10, QLatin1Char('0')), QString::number(1000 + i));
        t.Confirma();
    }

private slots:
    void init()
    {
        m_porta = PortaLivre();
        TProgramaTeste::TOpcoes opcoes;
        opcoes.antesDoInicio = [this](TProgramaTeste&) {
            TRegistro r;
            r.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\Integrador"), true);
            r.EscreveTexto(QStringLiteral("Ativado"), QStringLiteral("1"));
            r.EscreveTexto(QStringLiteral("PortaServidorLocal"), QString::number(m_porta));
            r.EscreveTexto(QStringLiteral("PortaServidorRemoto"), QString::number(PortaLivre()));
            r.Sincroniza();
        };
        m_j = std::make_unique<TProgramaTeste>(opcoes);
        Cadastra();
        QVERIFY(m_j->Clica("pBotaoPacientes"));
        QCOMPARE(Selecionado(), kIdAna);
        m_j->mensagens.Limpa();
    }
    void cleanup() { m_j.reset(); }

    void textoMaiorQueAColuna_data()
    {
        QTest::addColumn<QString>("busca");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("colado");
        QTest::addColumn<qint64>("selecionado");
        const struct {
            const char* nome;
            QString busca, guardado;
        } caixas[] = {{"nome", QStringLiteral("pEditLocalizarNomePaciente"), kNomeLongo},
                      {"prontuário", QStringLiteral("pEditLocalizarPacienteProntuario"), kProntuarioLongo}};
        for (const auto& c : caixas) {
            const int largura = int(c.guardado.size());
            const QString umAMais = c.guardado + u'X';
            const QString mil = c.guardado.leftJustified(1000, u'X');
            auto linha = [&](const char* caso) -> QTestData& { return QTest::addRow("%s, %s", c.nome, caso); };
            // The column's width still finds the patient that fills it.
            linha(qPrintable(QStringLiteral("%1 colados").arg(largura))) << c.busca << c.guardado << true << kIdLongo;
            linha(qPrintable(QStringLiteral("%1 colados").arg(largura + 1))) << c.busca << umAMais << true << kIdAna;
            linha("1000 colados") << c.busca << mil << true << kIdAna;
            // Typed on past the stored value: the patient found stays.
            linha(qPrintable(QStringLiteral("%1 digitados").arg(largura + 1))) << c.busca << umAMais << false << kIdLongo;
            linha("1000 digitados") << c.busca << mil << false << kIdLongo;
        }
    }
    void textoMaiorQueAColuna()
    {
        QFETCH(QString, busca);
        QFETCH(QString, texto);
        QFETCH(bool, colado);
        QFETCH(qint64, selecionado);
        QLineEdit* e = Busca(busca);
        QVERIFY(e);
        e->setFocus();
        if (colado) {
            QGuiApplication::clipboard()->setText(texto);
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(e, texto);
        }
        QCOMPARE(e->text(), texto);
        QCOMPARE(Selecionado(), selecionado);
        QCOMPARE(Grade()->currentIndex().row(), Pacientes().PegaLinhaAtual());
        QCOMPARE(m_j->mensagens.Textos(), QStringList());
        // The register still answers the next search.
        e->clear();
        QTest::keyClicks(e, busca.contains(QLatin1String("Nome")) ? QStringLiteral("ana") : QStringLiteral("1"));
        QCOMPARE(Selecionado(), kIdAna);
        QVERIFY(m_j->janela->isVisible());
    }

    // The database gone under each kind of place a user's action starts
    // from: its error in a box (the listener's client gets "NOK"), and the
    // program still running.
    void erroDoBancoNaAcao_data()
    {
        // The caption tells the place's own guard from the last resort's
        // ("Pressoria"); a refused order's reason comes after its answer.
        QTest::addColumn<QString>("lugar");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("caixa de busca") << QStringLiteral("busca") << QStringLiteral("Atenção");
        QTest::newRow("seleção na grade") << QStringLiteral("grade") << QStringLiteral("Atenção");
        QTest::newRow("botão de diálogo") << QStringLiteral("dialogo") << QStringLiteral("Atenção");
        QTest::newRow("temporizador") << QStringLiteral("temporizador") << QStringLiteral("Atenção");
        QTest::newRow("integrador") << QStringLiteral("integrador") << QStringLiteral("Erro");
    }
    void erroDoBancoNaAcao()
    {
        QFETCH(QString, lugar);
        QFETCH(QString, titulo);
        // A patient far down the register: the grid holds the rows around
        // it, and those before it come when the grid reaches its top.
        QTest::keyClicks(Busca(QStringLiteral("pEditLocalizarNomePaciente")), QStringLiteral("Paciente 140"));
        QVERIFY(Pacientes().PodeBuscarAnteriores());
        const qint64 antes = Selecionado();
        auto fecha = [] { pDataModule->pSQLConnection.Fecha(); };
        if (lugar == QLatin1String("busca")) {
            fecha();
            QTest::keyClick(Busca(QStringLiteral("pEditLocalizarPacienteProntuario")), Qt::Key_9);
        } else if (lugar == QLatin1String("grade")) {
            fecha();
            Grade()->setFocus();
            QTest::keyClick(Grade(), Qt::Key_Down);
        } else if (lugar == QLatin1String("dialogo")) {
            bool aberto = false;
            AbreBiblioteca(0, m_j->janela, [&](QDialog& d) {
                d.show();
                fecha();
                TProgramaTeste::ClicaEm(d, "pBotaoNova");
                aberto = d.isVisible();
                return 0;
            });
            QVERIFY(aberto);
        } else if (lugar == QLatin1String("temporizador")) {
            fecha();
            Grade()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        } else {
            // Orders are taken at the home screen only.
            QVERIFY(m_j->Clica("suiButtonOkCadastro"));
            fecha();
            QCOMPARE(Conversa(m_porta, {Pedido()}), QByteArray("NOK"));
        }
        QTRY_VERIFY(!m_j->mensagens.Textos().isEmpty());
        QCOMPARE(m_j->mensagens.Mensagens().last().titulo, titulo);
        QVERIFY2(m_j->mensagens.UltimoTexto().contains(kConexaoFechada), qPrintable(m_j->mensagens.UltimoTexto()));
        QCOMPARE(Selecionado() == antes, lugar != QLatin1String("grade"));
        QVERIFY(m_j->janela->isVisible());
        // The window still takes the user's actions.
        if (m_j->janela->EstadoTela() != 0)
            QVERIFY(m_j->Clica("suiButtonOkCadastro"));
        QCOMPARE(m_j->janela->EstadoTela(), 0);
    }

    // What escapes every handler (a timer's here): a box captioned
    // "Pressoria", and the event loop goes on.
    void excecaoQueEscapaDoTratador_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("erro com mensagem") << 0 << QStringLiteral("Falha inesperada.");
        QTest::newRow("erro sem mensagem") << 1 << QStringLiteral("Erro desconhecido.");
    }
    void excecaoQueEscapaDoTratador()
    {
        QFETCH(int, tipo);
        QFETCH(QString, texto);
        QTimer::singleShot(0, qApp, [tipo] {
            if (tipo == 0)
                throw std::runtime_error("Falha inesperada.");
            throw tipo;
        });
        QTRY_COMPARE(m_j->mensagens.Textos(), QStringList{QStringLiteral("Pressoria: ") + texto});
        bool seguiu = false;
        QTimer::singleShot(0, qApp, [&seguiu] { seguiu = true; });
        QTRY_VERIFY(seguiu);
    }
};

int main(int argc, char** argv)
{
    TAplicacao app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TstGuardaPrograma t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_guardaprograma.moc"
