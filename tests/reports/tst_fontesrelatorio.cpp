// A report lays out alike whatever fonts the station has: the ambulatory
// report of one exam, written under each font configuration of the tests
// (in a process of its own, as fontconfig reads its configuration once),
// puts every word of its PDF in the same place, and its texts are drawn
// with the faces the program carries.
#include "ambienterelatorio.h"
#include "apoio.h"
#include "fontesteste.h"
#include "platform/report/exportacao.h"
#include "platform/report/fontes.h"

#include <QApplication>
#include <QFontInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

constexpr int kPrazoFilhoMs = 300000;

// The report of a 48-reading ambulatory exam with long free texts, as PDF
// and as images of its sheets, into 'pasta'. Prints the face that draws the
// memos' "Arial".
int EscreveRelatorio(const QString& pasta)
{
    TAmbienteRelatorio amb;
    TExameMRPA& e = amb.AbreMRPA(0, 48);
    e.AjustaObsPaciente(QStringLiteral("Paciente refere cefaleia matinal e tontura ao levantar; sono agitado."));
    e.AjustaIndicacao(QStringLiteral("Avaliação de hipertensão do avental branco"));
    const TDocumentoPronto doc = relatorioteste::Prepara(amb, false);
    if (doc.paginas.empty())
        return 1;
    exportacao::Pdf(doc, pasta + QStringLiteral("/relatorio.pdf"));
    exportacao::Imagens(doc, pasta + QStringLiteral("/folha.png"), "PNG", 150);
    const QFontInfo arial(fontesrelatorio::Resolve(QFont(QStringLiteral("Arial"))));
    printf("Arial: %s\n", qPrintable(arial.family()));
    return 0;
}

struct TPalavra {
    int pagina;
    QString texto;
    QRectF caixa;
};

// The words of a PDF with their boxes (points), sheet by sheet.
QList<TPalavra> Palavras(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(kPrazoFilhoMs))
        return {};
    static const QRegularExpression palavra(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<TPalavra> r;
    int pagina = 0;
    for (const QString& linha : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        if (linha.trimmed().startsWith(QLatin1String("<page ")))
            ++pagina;
        const auto m = palavra.match(linha);
        if (m.hasMatch())
            r.append({pagina, m.captured(5),
                      QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return r;
}

} // namespace

class TstFontesRelatorio : public QObject {
    Q_OBJECT
    QTemporaryDir m_pasta;
    QList<TPalavra> m_referencia;

    // Writes the report under 'configuracao' (empty: the station's own) into
    // a folder of its name; what the report process printed.
    QString Escreve(const QString& nome, const QString& configuracao)
    {
        QDir(m_pasta.path()).mkpath(nome);
        QProcess filho;
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        if (configuracao.isEmpty())
            amb.remove(QStringLiteral("FONTCONFIG_FILE"));
        else
            amb.insert(QStringLiteral("FONTCONFIG_FILE"), configuracao);
        filho.setProcessEnvironment(amb);
        filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--escreve"), m_pasta.filePath(nome)});
        if (!filho.waitForFinished(kPrazoFilhoMs) || filho.exitStatus() != QProcess::NormalExit || filho.exitCode() != 0) {
            filho.kill();
            filho.waitForFinished(kPrazoFilhoMs);
            return {};
        }
        return QString::fromUtf8(filho.readAllStandardOutput());
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(), "pdftotext (poppler-utils)");
        QVERIFY(m_pasta.isValid());
        const QString saida = Escreve(QStringLiteral("referencia"), fontesteste::Arquivo(fontesteste::Configuracoes()[0]));
        QVERIFY2(saida.contains(QLatin1String("Arial: Liberation Sans")), qPrintable(saida));
        m_referencia = Palavras(m_pasta.filePath(QStringLiteral("referencia/relatorio.pdf")));
        QVERIFY(m_referencia.size() > 100);
    }

    void mesmasPosicoes_data()
    {
        QTest::addColumn<QString>("configuracao");
        QTest::addColumn<QString>("falta");
        for (const auto& c : fontesteste::Configuracoes())
            QTest::newRow(c.nome) << fontesteste::Arquivo(c)
                                  << (QFile::exists(QLatin1String(c.face))
                                          ? QString()
                                          : QStringLiteral("sem o pacote %1").arg(QLatin1String(c.pacote)));
        QTest::newRow("da estação") << QString() << QString();
    }
    void mesmasPosicoes()
    {
        QFETCH(QString, configuracao);
        QFETCH(QString, falta);
        if (!falta.isEmpty())
            QSKIP(qPrintable(falta));
        const QString nome = QString::fromUtf8(QTest::currentDataTag());
        const QString saida = Escreve(nome, configuracao);
        QVERIFY2(saida.contains(QLatin1String("Arial: Liberation Sans")), qPrintable(saida));
        const QString pdf = m_pasta.filePath(nome + QStringLiteral("/relatorio.pdf"));
        // The memos' and the charts' faces are the carried ones, whichever
        // the station has.
        const QString fontes = FontesPdf(pdf);
        QVERIFY2(fontes.contains(QLatin1String("LiberationSans")), qPrintable(fontes));
        for (const char* outra : {"Nimbus", "DejaVu", "Arimo"})
            QVERIFY2(!fontes.contains(QLatin1String(outra)), qPrintable(fontes));

        const QList<TPalavra> palavras = Palavras(pdf);
        QCOMPARE(palavras.size(), m_referencia.size());
        for (qsizetype n = 0; n < palavras.size(); ++n) {
            const TPalavra& a = palavras[n];
            const TPalavra& b = m_referencia[n];
            const QPointF d = a.caixa.topLeft() - b.caixa.topLeft();
            QVERIFY2(a.pagina == b.pagina && a.texto == b.texto && qAbs(d.x()) < 0.01 && qAbs(d.y()) < 0.01
                         && qAbs(a.caixa.width() - b.caixa.width()) < 0.01,
                     qPrintable(QStringLiteral("\"%1\" na folha %2 em (%3, %4) largura %5; antes \"%6\" na folha %7 "
                                               "em (%8, %9) largura %10")
                                    .arg(a.texto).arg(a.pagina).arg(a.caixa.x()).arg(a.caixa.y()).arg(a.caixa.width())
                                    .arg(b.texto).arg(b.pagina).arg(b.caixa.x()).arg(b.caixa.y())
                                    .arg(b.caixa.width())));
        }
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--escreve") == 0)
        return EscreveRelatorio(QString::fromLocal8Bit(argv[2]));
    TstFontesRelatorio t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_fontesrelatorio.moc"
