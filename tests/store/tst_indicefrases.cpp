// The phrase index codec and the 'FRASES' counter rule that the phrase
// import and the update tool share.
#include "ambiente.h"
#include "bancoteste.h"
#include "store/indicefrases.h"

#include <QFile>
#include <QtEndian>
#include <QTest>

namespace {

// Builds one record by hand, independently of the codec under test. The titles are raw bytes,
// already in code page 1252, and the zero fill ends them. The two numbers are little-endian at
// bytes 200 to 203 and 204 to 207. Lengths are not checked, so a title must fit its field.
QByteArray Registro(const QByteArray& grupo, const QByteArray& frase, qint32 classificacao, qint32 numero)
{
    QByteArray r(frases::kTamanhoRegistro, '\0');
    std::copy(grupo.begin(), grupo.end(), r.begin());
    std::copy(frase.begin(), frase.end(), r.begin() + frases::kTamanhoTitulo);
    qToLittleEndian<qint32>(classificacao, r.data() + 200);
    qToLittleEndian<qint32>(numero, r.data() + 204);
    return r;
}

// Puts a 4-byte little-endian count before the records. The count is not compared with them, which
// lets the damaged cases declare a wrong one.
QByteArray Indice(qint32 n, const QByteArray& registros)
{
    QByteArray d(4, '\0');
    qToLittleEndian<qint32>(n, d.data());
    return d + registros;
}

// Gives -1 when the query has no row, so a missing counter row is not mistaken for a counter at 0.
int Valor(db::TConexao& c, const QString& sql)
{
    db::TConsulta q(c, sql);
    q.Abre();
    return q.Vazia() ? -1 : int(q.Campo(0).ComoInteiro());
}

void Executa(db::TConexao& c, const QString& sql)
{
    db::TConsulta q(c, sql);
    q.Executa();
}

} // namespace

class TstIndiceFrases : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void idaEVolta();
    void indiceEnviado();
    void indicesDanificados_data();
    void indicesDanificados();
    void titulos_data();
    void titulos();
    void contador_data();
    void contador();

private:
    std::unique_ptr<TAmbienteTeste> m_amb;
};

// One environment serves the whole class, for the files idaEVolta() writes. contador() creates its
// own, because it needs a new database per data row.
void TstIndiceFrases::initTestCase() { m_amb = std::make_unique<TAmbienteTeste>(); }

// The literal "Conclus\xf5" "es" is split because a hex escape takes in every hex digit that
// follows, and the "e" would join it. The byte \x80 is the euro sign in code page 1252.
void TstIndiceFrases::idaEVolta()
{
    // Bytes → records → the same bytes, accents in code page 1252 and a
    // title that fills its 99 bytes.
    const QByteArray bytes =
        Indice(3, Registro("MAPA - Conclus\xf5" "es", "Eleva\xe7\xe3o noturna \x80", 0, 7) +
                      Registro(QByteArray(99, 'g'), QByteArray(99, 'f'), 3, 2147483647) +
                      Registro("", "Sem grupo", -1, 0));
    const QList<TRegistroFrase> registros = frases::DecodificaCabecalho(bytes);
    QCOMPARE(registros.size(), 3);
    QCOMPARE(registros[0].TituloGrupo, QStringLiteral("MAPA - Conclusões"));
    QCOMPARE(registros[0].TituloFrase, QStringLiteral("Elevação noturna €"));
    QCOMPARE(registros[0].NumeroArquivo, 7);
    // A title of 99 bytes must come back whole, neither cut nor run into the number after it.
    QCOMPARE(registros[1].TituloFrase.size(), 99);
    QCOMPARE(registros[1].Classificacao, 3);
    // The numbers are signed: -1 survives the round trip, as does the largest 32-bit value in the
    // second record.
    QCOMPARE(registros[2].Classificacao, -1);
    QCOMPARE(frases::CodificaCabecalho(registros), bytes);

    // And through files.
    const QString arquivo = m_amb->Arquivo(QStringLiteral("header.frase"));
    frases::GravaCabecalho(arquivo, registros);
    QCOMPARE(frases::LeCabecalho(arquivo), registros);
    // An empty list still writes its count, so the file has 4 bytes and reads back as empty
    // instead of being refused.
    frases::GravaCabecalho(arquivo, {});
    QCOMPARE(QFileInfo(arquivo).size(), 4);
    QVERIFY(frases::LeCabecalho(arquivo).isEmpty());
}

void TstIndiceFrases::indiceEnviado()
{
    // The library shipped with the update tool is read and written back
    // byte for byte.
    QFile f(QStringLiteral(PRESSORIA_RECURSOS "/Frases/header.frase"));
    // The path comes from a macro set by the build, joined to the literal at compile time. If the
    // resource is absent the test stops here, before anything is decoded.
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QList<TRegistroFrase> registros = frases::DecodificaCabecalho(bytes);
    QCOMPARE(registros.size(), 41);
    QCOMPARE(frases::CodificaCabecalho(registros), bytes);
}

// The size has to be exactly the 4-byte count plus N whole records. One byte too few, one too many
// or a whole extra record is refused, while N = 0 with nothing after it is valid.
void TstIndiceFrases::indicesDanificados_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("registros"); // -1: refused
    const QByteArray r = Registro("Grupo", "Frase", 0, 1);
    QTest::newRow("vazio") << QByteArray() << -1;
    QTest::newRow("três bytes") << QByteArray(3, '\0') << -1;
    QTest::newRow("nenhum registro") << Indice(0, {}) << 0;
    QTest::newRow("dois registros") << Indice(2, r + r) << 2;
    QTest::newRow("N negativo") << Indice(-1, r) << -1;
    // This count times the record size does not fit in 32 bits, so the size check must hold
    // without overflowing.
    QTest::newRow("N muito grande") << Indice(0x7fffffff, r) << -1;
    QTest::newRow("registro cortado") << Indice(2, r + r.left(207)) << -1;
    QTest::newRow("bytes a mais") << Indice(1, r + "x") << -1;
    QTest::newRow("N menor que os registros") << Indice(1, r + r) << -1;
}

void TstIndiceFrases::indicesDanificados()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, registros);
    try {
        // If a damaged index is accepted, the comparison fails by itself, because no size equals
        // -1. A refusal must come as a std::runtime_error, and then only rows marked -1 pass.
        QCOMPARE(frases::DecodificaCabecalho(bytes).size(), registros);
    } catch (const std::runtime_error&) {
        QCOMPARE(registros, -1);
    }
}

// The limit is 99 characters, which leaves room for the closing zero. The error has to name the
// title at fault, and for a group also the phrase it belongs to, so that the user can find it.
void TstIndiceFrases::titulos_data()
{
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QString>("frase");
    QTest::addColumn<QString>("erro"); // empty: accepted
    QTest::newRow("99 caracteres") << QString(99, u'g') << QString(99, u'f') << QString();
    QTest::newRow("acentos e euro") << QStringLiteral("Conclusões") << QStringLiteral("Pressão € ©") << QString();
    QTest::newRow("frase de 100")
        << QStringLiteral("G") << QString(100, u'f')
        << QStringLiteral("O título da frase \"%1\" passa de 99 caracteres.").arg(QString(100, u'f'));
    QTest::newRow("grupo de 100")
        << QString(100, u'g') << QStringLiteral("Frase")
        << QStringLiteral("O título do grupo \"%1\" da frase \"Frase\" passa de 99 caracteres.").arg(QString(100, u'g'));
    QTest::newRow("fora da página")
        << QStringLiteral("G") << QStringLiteral("Ω")
        << QStringLiteral("O título da frase \"Ω\" tem o caractere \"Ω\", que o arquivo de frases não guarda.");
    // The null character appears as "?" in the message, since printed as it is it would end the
    // text early. Only the start of the message is given, as titulos() looks for it with
    // contains().
    QTest::newRow("zero no título") << QStringLiteral("G") << QStringLiteral("a") + QChar(0) + QStringLiteral("b")
                                    << QStringLiteral("O título da frase \"a?b\" tem um caractere nulo");
}

void TstIndiceFrases::titulos()
{
    QFETCH(QString, grupo);
    QFETCH(QString, frase);
    QFETCH(QString, erro);
    const QList<TRegistroFrase> registros{{grupo, frase, 1, 1}};
    try {
        const QByteArray bytes = frases::CodificaCabecalho(registros);
        // Reached only when the titles were encoded. If an error was expected, the test fails here
        // and shows the message that did not come.
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        QCOMPARE(frases::DecodificaCabecalho(bytes), registros);
    } catch (const ETituloFrase& e) {
        QVERIFY(!erro.isEmpty());
        QVERIFY2(QString::fromStdString(e.what()).contains(erro), e.what());
    }
}

// The counter must end at the larger of its own value and the highest phrase ID. With 3 and phrase
// 40 it rises to 40; with 90 and phrase 40 it stays at 90 and is never lowered. A missing row is
// created, at 0 when there are no phrases.
void TstIndiceFrases::contador_data()
{
    QTest::addColumn<QStringList>("preparo");
    QTest::addColumn<int>("esperado");
    const QString semLinha = QStringLiteral("DELETE FROM BASEID WHERE CLASSE = 'FRASES'");
    const QString linha40 = QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO) VALUES (40, 0, 1, 't')");
    QTest::newRow("tabela vazia") << QStringList{} << 0;
    QTest::newRow("tabela vazia, sem linha") << QStringList{semLinha} << 0;
    QTest::newRow("linha atrás da tabela")
        << QStringList{QStringLiteral("UPDATE BASEID SET ID = 3 WHERE CLASSE = 'FRASES'"), linha40} << 40;
    QTest::newRow("sem linha, tabela com linhas") << QStringList{semLinha, linha40} << 40;
    QTest::newRow("linha à frente")
        << QStringList{QStringLiteral("UPDATE BASEID SET ID = 90 WHERE CLASSE = 'FRASES'"), linha40} << 90;
}

void TstIndiceFrases::contador()
{
    QFETCH(QStringList, preparo);
    QFETCH(int, esperado);
    // Declared before the database that is built on it, so it is destroyed after it.
    TAmbienteTeste amb;
    TBancoTeste banco(amb);
    for (const QString& sql : preparo)
        Executa(banco.Conexao(), sql);
    frases::ElevaContador(banco.Conexao());
    QCOMPARE(Valor(banco.Conexao(), QStringLiteral("SELECT ID FROM BASEID WHERE CLASSE = 'FRASES'")), esperado);
    // Running again changes nothing.
    frases::ElevaContador(banco.Conexao());
    // A second run must find the row the first one left and not add another for the same class.
    QCOMPARE(Valor(banco.Conexao(), QStringLiteral("SELECT COUNT(*) FROM BASEID WHERE CLASSE = 'FRASES'")), 1);
    QCOMPARE(Valor(banco.Conexao(), QStringLiteral("SELECT ID FROM BASEID WHERE CLASSE = 'FRASES'")), esperado);
}

QTEST_GUILESS_MAIN(TstIndiceFrases)
#include "tst_indicefrases.moc"
