// The shipped phrase library and its load into a database (steps 36 and
// 37 of the update).
#include "ambiente.h"
#include "update_tool/atualizadorbanco.h"
#include "bancosatualizacao.h"
#include "platform/cp1252.h"
#include "platform/rtf/rtf.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>
#include <QTest>

namespace {

// Variable names of each exam family, as the report-text editor lists them.
QStringList NomesComuns()
{
    // The names carry accents, so the literal is decoded with fromUtf8. Splitting at the bar
    // yields six names, which each family list below starts with.
    return QString::fromUtf8("Nome do paciente|Idade do Paciente|Sexo|Peso|Altura|Índice de Massa Corporal")
        .split(u'|');
}

// Serves classifications 0 and 1 alike in bibliotecaEnviada. A name added to the editor must be
// added here before a shipped phrase can use its marker.
QStringList NomesMapaMrpa()
{
    return NomesComuns() +
           QString::fromUtf8(
               "Protocolo usado|Total de medidas|Números de medidas válidas total|Número de medidas inválidas total|"
               "Percentual válido total|Duração do exame|Início do exame - data e hora|Término do exame - data e hora|"
               "Descenso do sono PAS|Descenso do sono PAD|Descenso do sono PAM|Descenso do sono FP|Ascensão Matinal|"
               "Média PAS Total|Média PAD Total|Média PAM Total|Média PP Total|Média FP Total|"
               "Média PAS Vigília|Média PAD Vigília|Média FP Vigília|Média PAS Sono|Média PAD Sono|Média FP Sono|"
               "Valor Mínimo de PAS Total|Hora e dia do valor mínimo de PAS Total|"
               "Distribuição Percentual Acima dos Limites PAS Vigília|"
               "Distribuição Percentual Acima dos Limites PAD Vigília|"
               "Distribuição Percentual Acima dos Limites PAS Sono|Distribuição Percentual Acima dos Limites PAD Sono")
               .split(u'|');
}

// The common names plus eleven for the limb pressures and indexes, seventeen in all. They are the
// only markers accepted in a phrase of classification 2.
QStringList NomesItb()
{
    return NomesComuns() + QString::fromUtf8("PAS braquial direita|PAS braquial esquerda|PAS tibial direita|"
                                             "PAS tibial esquerda|PAS pediosa direita|PAS pediosa esquerda|"
                                             "PAS tornozelo direito|PAS tornozelo esquerdo|ITB direito|"
                                             "ITB esquerdo|ITB selecionado")
                               .split(u'|');
}

QStringList NomesAfr()
{
    return NomesComuns() +
           QStringLiteral("RFG em MDRD|RFG em COCKCROFT|RFG em SANAKA|Creatinina|Albumina").split(u'|');
}

// "<@" + the name without blanks + "@>", only A to Z lowered.
QString Marcador(const QString& nome)
{
    // Blanks go first, then the case: "Descenso do sono PAS" gives "<@descensodosonopas@>".
    // Accented letters keep their case, so "Índice de Massa Corporal" gives
    // "<@Índicedemassacorporal@>".
    return MinusculasAZ(QStringLiteral("<@") + QString(nome).remove(u' ') + QStringLiteral("@>"));
}

// Builds the markers in the same form in which they stand in the phrase texts, so that a captured
// marker can be looked up directly, with no further conversion.
QSet<QString> Marcadores(const QStringList& nomes)
{
    QSet<QString> r;
    for (const QString& n : nomes)
        r.insert(Marcador(n));
    return r;
}

// One record of a made-up library. The number names the phrase file, as in "2.frase", and need not
// match the position in the list. Leaving the text empty still writes the index record, which is
// how a missing file is staged.
struct TFraseTeste {
    QString grupo, titulo;
    int classificacao = 0;
    int numero = 0;
    QByteArray texto; // empty: no file
};

// Writes an index announcing 'anunciados' records, and the phrase files.
void GravaBiblioteca(const QString& pasta, const QList<TFraseTeste>& frases, int anunciados)
{
    // The folder name must end in a slash, because file names are simply appended to it.
    QDir().mkpath(pasta);
    QByteArray indice(4, 0);
    // The count comes from the caller and not from the list, so an index can announce 3 records
    // and hold one, or announce -5.
    qToLittleEndian<qint32>(anunciados, indice.data());
    for (const TFraseTeste& f : frases) {
        // The record starts as zeros, so whatever a title does not fill stays zero. The copies
        // below check no length: a first title longer than kTamanhoTitulo bytes would run into the
        // second one.
        QByteArray r(frases::kTamanhoRegistro, 0);
        const QByteArray g = cp1252::Codifica(f.grupo), t = cp1252::Codifica(f.titulo);
        std::copy(g.begin(), g.end(), r.begin());
        std::copy(t.begin(), t.end(), r.begin() + frases::kTamanhoTitulo);
        // Both numbers are stored as 32-bit little-endian integers behind the two titles, whatever
        // the byte order of the machine running the test.
        qToLittleEndian<qint32>(f.classificacao, r.data() + 200);
        qToLittleEndian<qint32>(f.numero, r.data() + 204);
        indice += r;
        // The record is already in the index at this point; only the file is left out. Each file
        // is closed at the end of its block, so its content is on disk before the loader reads it.
        if (!f.texto.isEmpty()) {
            QFile arquivo(pasta + QString::number(f.numero) + QStringLiteral(".frase"));
            QVERIFY(arquivo.open(QIODevice::WriteOnly));
            arquivo.write(f.texto);
        }
    }
    QFile arquivo(pasta + QStringLiteral("header.frase"));
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(indice);
}

// Wraps plain text in the same header and ending that bibliotecaEnviada demands of the shipped
// files. The text goes in unescaped, so it must hold no braces, backslashes or accents.
QByteArray Rtf(const char* texto)
{
    return QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
                      "\\viewkind4\\uc1\\pard\\f0\\fs20 ") +
           texto + "\\par\r\n}\r\n";
}

// Returns the integer of a query's single value. Besides counts, the tests use it for the highest
// ID and for the counter in BASEID.
int Conta(db::TConexao& c, const QString& sql) { return bancos::Valor(c, sql).toInt(); }

void Executa(db::TConexao& c, const QString& sql)
{
    db::TConsulta q(c, sql);
    q.Executa();
}

} // namespace

// Stands outside the unnamed namespace because the macro specializes a Qt template. It lets a list
// of these records travel as a test data column.
Q_DECLARE_METATYPE(TFraseTeste)

class TstFrasesAtualizacao : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase once before the other slots and cleanupTestCase once after them. A
    // slot ending in _data fills the table for the slot of the same name, which then runs once for
    // each row.
    void initTestCase();
    void cleanupTestCase();
    void bibliotecaEnviada();
    void bancoNovoRecebeTudo();
    void tituloJaPresente_data();
    void tituloJaPresente();
    void contador_data();
    void contador();
    void falhasDaBiblioteca_data();
    void falhasDaBiblioteca();
    void dipperSemFrasesNoBanco();

private:
    // A fresh database at the current schema (no phrases yet).
    QString NovoBanco();
    // Runs step 36, or step 37 when dipper is true, and returns the log lines. Without falhou an
    // exception reaches the caller and fails the test; with it, the outcome is stored there and
    // the lines logged so far are still returned.
    QStringList Carrega(db::TConexao& c, const QString& pasta, bool dipper = false, bool* falhou = nullptr);

    // Owns the folder in which the model, the copies and the made-up libraries lie, so it must
    // outlive every database the tests open.
    std::unique_ptr<TAmbienteTeste> m_amb;
    // The model is only copied, never loaded into, so each test starts from the same empty phrase
    // table.
    QString m_modelo;
    // The shipped index, read once. The tests take their expected counts and titles from it.
    QList<TRegistroFrase> m_enviados;
    // Numbers both the database copies and the library folders, so a name is not used twice in one
    // run.
    int m_contador = 0;
};

void TstFrasesAtualizacao::initTestCase()
{
    // The environment has to exist first, since the model's path is taken from it.
    m_amb = std::make_unique<TAmbienteTeste>();
    m_modelo = m_amb->Arquivo(QStringLiteral("modelo.fdb"));
    bancos::Cria(m_modelo, bancos::TOrigem::Atual);
    m_enviados = frases::LeCabecalho(bancos::PastaFrasesEnviada() + QStringLiteral("header.frase"));
}

void TstFrasesAtualizacao::cleanupTestCase() { m_amb.reset(); }

QString TstFrasesAtualizacao::NovoBanco()
{
    // QFile::copy does not overwrite an existing file, hence a new number for each copy.
    const QString caminho = m_amb->Arquivo(QStringLiteral("banco%1.fdb").arg(++m_contador));
    QFile::copy(m_modelo, caminho);
    return caminho;
}

QStringList TstFrasesAtualizacao::Carrega(db::TConexao& c, const QString& pasta, bool dipper, bool* falhou)
{
    QStringList linhas;
    // The callback adds to the local list by reference, so the list must be declared before the
    // updater and live as long as it.
    TAtualizadorBanco a(c, pasta, [&](const QString& l) { linhas << l; });
    try {
        if (dipper)
            a.AtualizaFrasesDipper();
        else
            a.AtualizaFrases();
        if (falhou)
            *falhou = false;
    } catch (const std::exception&) {
        // Rethrows the same exception, with its type and text intact, for callers that expect the
        // load to succeed.
        if (!falhou)
            throw;
        *falhou = true;
    }
    return linhas;
}

void TstFrasesAtualizacao::bibliotecaEnviada()
{
    // The number of shipped phrases is fixed here on purpose: adding or removing one must be
    // matched in this test.
    QCOMPARE(m_enviados.size(), 41);
    // Keyed by the classification in the index record. A classification outside 0 to 3 has no
    // entry and fails the check in the loop.
    const QMap<int, QSet<QString>> porFamilia = {{0, Marcadores(NomesMapaMrpa())},
                                                 {1, Marcadores(NomesMapaMrpa())},
                                                 {2, Marcadores(NomesItb())},
                                                 {3, Marcadores(NomesAfr())}};
    const QByteArray cabecalhoRtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
        "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
    // The name part excludes the at sign, so a match ends at its own closing sign and two markers
    // on one line are captured separately.
    const QRegularExpression marcador(QStringLiteral("<@[^@]*@>"));
    QSet<QString> titulos, grupos;
    QSet<int> familias, dipper;
    for (int i = 0; i < m_enviados.size(); ++i) {
        const TRegistroFrase& r = m_enviados[i];
        // File numbers run from 1 to 41 in index order, with no gap or repetition.
        QCOMPARE(r.NumeroArquivo, i + 1);
        for (const QString& t : {r.TituloGrupo, r.TituloFrase}) {
            QVERIFY(!t.isEmpty());
            // The limit counts encoded bytes, the form in which the index holds a title, and not
            // characters.
            QVERIFY2(cp1252::Codifica(t).size() <= 99, qPrintable(t));
        }
        // Titles are compared in upper case because the load looks for existing titles without
        // regard to case. Two that differ only in case would count as one, and the second would be
        // skipped.
        QVERIFY2(!titulos.contains(MaiusculasPagina(r.TituloFrase)), qPrintable(r.TituloFrase));
        titulos.insert(MaiusculasPagina(r.TituloFrase));
        grupos.insert(MaiusculasPagina(r.TituloGrupo));
        QVERIFY(porFamilia.contains(r.Classificacao));
        familias.insert(r.Classificacao);

        QFile f(bancos::PastaFrasesEnviada() + QString::number(r.NumeroArquivo) + QStringLiteral(".frase"));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        const QByteArray texto = f.readAll();
        // The same header in every file fixes code page 1252 for the accents, and the fixed ending
        // shows that the file was not cut short.
        QVERIFY2(texto.startsWith(cabecalhoRtf) && texto.endsWith("\\par\r\n}\r\n"), qPrintable(f.fileName()));
        // Whether char is signed or not, a byte from 128 up is refused: it is negative and fails
        // the first test, or it is large and fails the second.
        for (char b : texto)
            QVERIFY2(b >= 9 && b < 127, qPrintable(f.fileName())); // accents as \'xx
        // Markers are looked for in the plain text, since formatting codes inside the raw RTF
        // could split one.
        const QString puro = rtf::TextoPuro(texto);
        QVERIFY(puro.size() > 40);
        auto it = marcador.globalMatch(puro);
        while (it.hasNext()) {
            const QString m = it.next().captured();
            // A misspelt marker fails here, and so does one from another family, such as
            // "<@itbdireito@>" in a phrase of classification 0.
            QVERIFY2(porFamilia[r.Classificacao].contains(m), qPrintable(r.TituloFrase + u' ' + m));
        }
        // Dipping phrases are recognized by file number alone, so renumbering the library would
        // change which texts step 37 rewrites. The checks tie those numbers to classification 0
        // and to texts that show the systolic dip.
        if (frases::EhFraseDipper(r.NumeroArquivo)) {
            dipper.insert(r.NumeroArquivo);
            QCOMPARE(r.Classificacao, 0);
            QVERIFY(puro.contains(Marcador(QStringLiteral("Descenso do sono PAS"))));
        }
    }
    QCOMPARE(familias, (QSet<int>{0, 1, 2, 3}));
    QCOMPARE(dipper.size(), 8);
    // A phrase titled like a group would never be loaded.
    QVERIFY(!titulos.intersects(grupos));
}

void TstFrasesAtualizacao::bancoNovoRecebeTudo()
{
    db::TConexao c;
    c.Abre(NovoBanco());
    Carrega(c, bancos::PastaFrasesEnviada());

    QSet<QString> grupos;
    for (const TRegistroFrase& r : m_enviados)
        grupos.insert(r.TituloGrupo);
    // Groups and phrases share one table. A group row has IDGRUPO -1, and a phrase row holds its
    // group's ID there. Each distinct group title must give one row, however many phrases name it.
    QCOMPARE(Conta(c, QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE IDGRUPO = -1")), grupos.size());
    QCOMPARE(Conta(c, QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE IDGRUPO > 0")), m_enviados.size());
    QCOMPARE(Conta(c, QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE IDSUPERGRUPO <> 1")), 0);
    QCOMPARE(Conta(c, QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE IDGRUPO = -1 AND "
                                     "TEXTO <> '0'")),
             0);
    // The counter holds the last ID given out, not the next free one.
    QCOMPARE(Conta(c, QStringLiteral("SELECT ID FROM BASEID WHERE CLASSE = 'FRASES'")),
             Conta(c, QStringLiteral("SELECT MAX(ID) FROM FRASES")));
    for (const TRegistroFrase& r : m_enviados) {
        // The table is joined to itself to reach the group's title. Requiring IDGRUPO -1 on the
        // joined row proves that the phrase hangs from a group and not from another phrase.
        db::TConsulta q(c, QStringLiteral("SELECT F.TEXTO, F.CLASSIFICACAO, G.TITULO AS GRUPO FROM FRASES F "
                                          "JOIN FRASES G ON G.ID = F.IDGRUPO AND G.IDGRUPO = -1 WHERE F.TITULO = :T"));
        q.Param(QStringLiteral("T")).AjustaTexto(r.TituloFrase);
        q.Abre();
        QVERIFY2(q.Quantidade() == 1, qPrintable(r.TituloFrase));
        QCOMPARE(q.Campo(QStringLiteral("GRUPO")).ComoTexto(), r.TituloGrupo);
        QCOMPARE(int(q.Campo(QStringLiteral("CLASSIFICACAO")).ComoInteiro()), r.Classificacao);
        const QByteArray texto = q.Campo(QStringLiteral("TEXTO")).ComoBytes();
        QVERIFY(rtf::EhRtf(texto));
        // The comparison is on plain text, so it checks the wording and not the exact RTF bytes.
        QCOMPARE(rtf::TextoPuro(texto), rtf::TextoPuro(frases::LeTextoFrase(bancos::PastaFrasesEnviada(), r.NumeroArquivo)));
    }

    // A database that has the library gets nothing new, but the dipping
    // texts are written again.
    Executa(c, QStringLiteral("UPDATE FRASES SET TEXTO = 'editado' WHERE IDGRUPO > 0"));
    // With every phrase text overwritten by a known word, any row that still holds it was not
    // written by the runs below.
    const int linhas = Conta(c, QStringLiteral("SELECT COUNT(*) FROM FRASES"));
    Carrega(c, bancos::PastaFrasesEnviada());
    QCOMPARE(Conta(c, QStringLiteral("SELECT COUNT(*) FROM FRASES")), linhas);
    const QStringList log = Carrega(c, bancos::PastaFrasesEnviada(), true);
    QCOMPARE(log.mid(0, 2), (QStringList{QString(), QStringLiteral("Atualizando Frases Dipper ...")}));
    // A blank line and the heading, then one line for each of the 8 dipping phrases.
    QCOMPARE(log.size(), 2 + 8);
    QCOMPARE(log.at(2), QStringLiteral("Atualizando Frases Dipper 'Descenso do sono presente (dipper)'"));
    // Of the 41 phrases, 8 are rewritten and 33 keep the edited text. The next check shows that
    // the rewritten ones are those about the dip.
    QCOMPARE(Conta(c, QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE IDGRUPO > 0 AND "
                                     "TEXTO = 'editado'")),
             m_enviados.size() - 8);
    QCOMPARE(Conta(c, QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE TITULO STARTING WITH 'Descenso do sono' "
                                     "AND TEXTO = 'editado'")),
             0);
}

void TstFrasesAtualizacao::tituloJaPresente_data()
{
    QTest::addColumn<QString>("preparo");
    QTest::addColumn<QString>("consulta");
    // In the first row, 4 is the prepared group itself plus three phrases placed under ID 900. Had
    // the load made a second group, two rows would match the title and none would hang from 900,
    // giving 2.
    QTest::addColumn<int>("esperado");
    // A group row in other letter case, accents included: it is the group.
    QTest::newRow("grupo em minúsculas")
        << QString::fromUtf8("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO, TEXTO, CLASSIFICACAO) "
                             "VALUES (900, 1, -1, 'mapa - conclusões', '0', 0)")
        << QString::fromUtf8("SELECT COUNT(*) FROM FRASES WHERE IDGRUPO = 900 OR UPPER(TITULO) = 'MAPA - CONCLUSÕES'")
        << 4;
    // A phrase title anywhere in the table, stock texts included, is not
    // loaded again.
    QTest::newRow("título de texto padrão")
        << QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO) VALUES (900, 0, 2, 'mapa NORMAL')")
        << QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE UPPER(TITULO) = 'MAPA NORMAL'") << 1;
    // Differs from the shipped title in accented letters too, so a comparison that folds only A to
    // Z would load the phrase a second time.
    QTest::newRow("título com acentos em maiúsculas")
        << QString::fromUtf8("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO, CLASSIFICACAO) VALUES "
                             "(900, 1, 901, 'DESCENSO DO SONO AUSENTE COM ELEVAÇÃO NOTURNA (RISER)', 0)")
        << QString::fromUtf8("SELECT COUNT(*) FROM FRASES WHERE UPPER(TITULO) = "
                             "'DESCENSO DO SONO AUSENTE COM ELEVAÇÃO NOTURNA (RISER)'")
        << 1;
    // A phrase row titled like a group is not taken for the group.
    QTest::newRow("frase com o título de um grupo")
        << QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO, CLASSIFICACAO) "
                          "VALUES (900, 1, 901, 'ITB - Conclusões', 2)")
        << QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE IDGRUPO = 900") << 0;
}

void TstFrasesAtualizacao::tituloJaPresente()
{
    QFETCH(QString, preparo);
    QFETCH(QString, consulta);
    QFETCH(int, esperado);
    db::TConexao c;
    c.Abre(NovoBanco());
    // The row must be there before the first load, which decides by what it finds in the table.
    Executa(c, preparo);
    Carrega(c, bancos::PastaFrasesEnviada());
    QCOMPARE(Conta(c, consulta), esperado);
    // Running again finds everything.
    const int linhas = Conta(c, QStringLiteral("SELECT COUNT(*) FROM FRASES"));
    Carrega(c, bancos::PastaFrasesEnviada());
    QCOMPARE(Conta(c, QStringLiteral("SELECT COUNT(*) FROM FRASES")), linhas);
}

void TstFrasesAtualizacao::contador_data()
{
    QTest::addColumn<QString>("preparo");
    QTest::addColumn<int>("menorNovo");
    // No preparation: numbering starts at 1, and the same holds below when the counter row is
    // missing altogether.
    QTest::newRow("tabela vazia") << QString() << 1;
    QTest::newRow("sem linha no contador") << QStringLiteral("DELETE FROM BASEID WHERE CLASSE = 'FRASES'") << 1;
    // New IDs start above both the counter and the highest ID in the table: 500 in the table leads
    // to 501 here, and 1000 in the counter leads to 1001 in the next row.
    QTest::newRow("contador atrás da tabela")
        << QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO) VALUES (500, 0, 1, 'texto')")
        << 501;
    QTest::newRow("contador à frente") << QStringLiteral("UPDATE BASEID SET ID = 1000 WHERE CLASSE = 'FRASES'")
                                       << 1001;
}

void TstFrasesAtualizacao::contador()
{
    QFETCH(QString, preparo);
    QFETCH(int, menorNovo);
    db::TConexao c;
    c.Abre(NovoBanco());
    if (!preparo.isEmpty())
        Executa(c, preparo);
    Carrega(c, bancos::PastaFrasesEnviada());
    // Loaded rows are told apart by IDSUPERGRUPO 1; the row prepared with ID 500 has 0 there and
    // is not counted.
    QCOMPARE(Conta(c, QStringLiteral("SELECT MIN(ID) FROM FRASES WHERE IDSUPERGRUPO = 1")), menorNovo);
    // Identifiers follow one another and the counter holds the last one.
    const int novos = Conta(c, QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE IDSUPERGRUPO = 1"));
    // With a first ID of 501 and three new rows, the last would be 503. A skipped number would
    // push the maximum above this sum.
    QCOMPARE(Conta(c, QStringLiteral("SELECT MAX(ID) FROM FRASES")), menorNovo + novos - 1);
    QCOMPARE(Conta(c, QStringLiteral("SELECT ID FROM BASEID WHERE CLASSE = 'FRASES'")), menorNovo + novos - 1);
}

void TstFrasesAtualizacao::falhasDaBiblioteca_data()
{
    QTest::addColumn<QList<TFraseTeste>>("biblioteca");
    // The count written at the head of the index, which may differ from the number of records.
    QTest::addColumn<int>("anunciados");
    // A part of the exception text that must appear, so a failure for some other reason does not
    // pass.
    QTest::addColumn<QString>("motivo");
    // The load is all or nothing: a failure leaves the table as it was.
    const QByteArray texto = Rtf("Texto de teste.");
    QTest::newRow("arquivo de frase ausente")
        << QList<TFraseTeste>{{QStringLiteral("Grupo A"), QStringLiteral("Frase 1"), 0, 1, texto},
                              {QStringLiteral("Grupo A"), QStringLiteral("Frase 2"), 0, 2, QByteArray()},
                              {QStringLiteral("Grupo A"), QStringLiteral("Frase 3"), 0, 3, texto}}
        << 3 << "2.frase";
    // The group is new as well, so the load must not leave its row behind without phrases.
    QTest::newRow("grupo novo com arquivo ausente")
        << QList<TFraseTeste>{{QStringLiteral("Grupo B"), QStringLiteral("Frase 1"), 1, 1, QByteArray()}} << 1
        << "1.frase";
    QTest::newRow("arquivo de frase com lixo binario")
        << QList<TFraseTeste>{{QStringLiteral("Grupo A"), QStringLiteral("Frase 1"), 0, 1, texto},
                              {QStringLiteral("Grupo A"), QStringLiteral("Frase 2"), 0, 2,
                               QByteArray("\x7f" "ELF\x02\x01\x01\x00\x00\x00junk", 16)}}
        << 2 << "2.frase não é um texto RTF nem um texto em código de página 1252";
    // Three records are announced and one is there, so the index ends before the count is met.
    QTest::newRow("índice mais curto que o anunciado")
        << QList<TFraseTeste>{{QStringLiteral("Grupo A"), QStringLiteral("Frase 1"), 0, 1, texto}} << 3
        << "danificado";
    QTest::newRow("contagem negativa") << QList<TFraseTeste>{} << -5 << "danificado";
}

void TstFrasesAtualizacao::falhasDaBiblioteca()
{
    QFETCH(QList<TFraseTeste>, biblioteca);
    QFETCH(int, anunciados);
    QFETCH(QString, motivo);
    const QString pasta = m_amb->Arquivo(QStringLiteral("frases%1/").arg(++m_contador));
    GravaBiblioteca(pasta, biblioteca, anunciados);
    db::TConexao c;
    c.Abre(NovoBanco());
    // Read before the load, to show afterwards that a failed load has not used up any IDs.
    const int contador = Conta(c, QStringLiteral("SELECT ID FROM BASEID WHERE CLASSE = 'FRASES'"));
    QString erro;
    try {
        TAtualizadorBanco(c, pasta, [](const QString&) {}).AtualizaFrases();
    } catch (const std::exception& e) {
        // If nothing is thrown, the text stays empty and the check for the reason fails, so an
        // unexpected success is caught too.
        erro = QString::fromUtf8(e.what());
    }
    QVERIFY2(erro.contains(motivo), qPrintable(erro));
    QCOMPARE(Conta(c, QStringLiteral("SELECT COUNT(*) FROM FRASES")), 0);
    QCOMPARE(Conta(c, QStringLiteral("SELECT ID FROM BASEID WHERE CLASSE = 'FRASES'")), contador);
    // The failed load must also end its transaction, leaving the connection free for the next
    // step.
    QVERIFY(!c.EmTransacao());
}

void TstFrasesAtualizacao::dipperSemFrasesNoBanco()
{
    // Step 37 rewrites what is there and never inserts.
    db::TConexao c;
    c.Abre(NovoBanco());
    // The shipped index has dipping phrases, but none is in the table, so no phrase line follows
    // the heading.
    QCOMPARE(Carrega(c, bancos::PastaFrasesEnviada(), true),
             (QStringList{QString(), QStringLiteral("Atualizando Frases Dipper ...")}));
    QCOMPARE(Conta(c, QStringLiteral("SELECT COUNT(*) FROM FRASES")), 0);
    // An index without dipping phrases writes only the opening lines.
    const QString pasta = m_amb->Arquivo(QStringLiteral("semdipper/"));
    // File number 5 is not one of the dipping numbers. The phrase is loaded first, so the short
    // log comes from the index and not from an empty table.
    GravaBiblioteca(pasta, {{QStringLiteral("Grupo"), QStringLiteral("Frase"), 0, 5, Rtf("Texto.")}}, 1);
    Carrega(c, pasta);
    QCOMPARE(Carrega(c, pasta, true), (QStringList{QString(), QStringLiteral("Atualizando Frases Dipper ...")}));
}

// The moc output is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TstFrasesAtualizacao)
#include "tst_frasesatualizacao.moc"
