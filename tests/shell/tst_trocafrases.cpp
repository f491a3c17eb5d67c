// The phrase-library exchange: export into an archive, import into another
// database, the look-ups that decide what is added, and archives that must
// be refused with nothing changed.
#include "ambiente.h"
#include "bancoteste.h"
#include "mensagensteste.h"
#include "platform/rtf/rtf.h"
#include "platform/vltzip.h"
#include "shell/canalauxiliar.h"
#include "shell/trocafrases.h"
#include "store/datamodule.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtEndian>
#include <QTest>

namespace {

// One record of a hand-made archive. The number names the phrase file, and leaving texto empty
// yields a record whose file is missing from the archive.
struct TFraseTeste {
    QString grupo, titulo;
    int classificacao = 0;
    int numero = 0;
    QByteArray texto; // empty: no file
};

// The text goes in unescaped, so a caller may pass RTF codes (\'e3 for "ã"), but a stray brace or
// backslash would be read as markup. Characters outside Latin-1 are lost in toLatin1.
QByteArray Rtf(const QString& texto)
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\pard\\f0\\fs20 " + texto.toLatin1() +
           "\\par\r\n}";
}

// A second database, beside the one of the environment.
class TOutroBanco {
public:
    explicit TOutroBanco(const QString& caminho)
    {
        if (!QFile::copy(CaminhoBancoModelo(), caminho))
            throw std::runtime_error("banco modelo ausente");
        // QFile::copy carries the permissions of the source over, so a copy of a read-only model
        // could not be written to without this.
        QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner);
        dm.pSQLConnection.Abre(caminho);
    }
    // The body of the destructor runs before the members go, so the connection is closed while the
    // data module still exists.
    ~TOutroBanco() { dm.pSQLConnection.Fecha(); }
    TpDataModule dm;
};

void Executa(db::TConexao& c, const QString& sql)
{
    db::TConsulta q(c, sql);
    q.Executa();
}

// Returns -1 for no row and for a null value alike, so a missing counter shows as -1 and not as 0.
int Valor(db::TConexao& c, const QString& sql)
{
    db::TConsulta q(c, sql);
    q.Abre();
    return q.Vazia() || q.Campo(0).Nulo() ? -1 : int(q.Campo(0).ComoInteiro());
}

// Writes the row as given, with the caller's identifier, and the statement does not touch BASEID.
// In the rows used here, IDSUPERGRUPO 1 is the library and 0 the stock texts, and IDGRUPO -1 marks
// a group row while a positive one points to its group.
void InsereLinha(db::TConexao& c, int id, int superGrupo, int grupo, const QString& titulo, const QByteArray& texto,
                 int classificacao)
{
    db::TConsulta q(c, QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO, TEXTO, CLASSIFICACAO) "
                                      "VALUES (:ID, :S, :G, :T, :X, :C)"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    q.Param(QStringLiteral("S")).AjustaInteiro(superGrupo);
    q.Param(QStringLiteral("G")).AjustaInteiro(grupo);
    q.Param(QStringLiteral("T")).AjustaTexto(titulo);
    q.Param(QStringLiteral("X")).AjustaBytes(texto);
    q.Param(QStringLiteral("C")).AjustaInteiro(classificacao);
    q.Executa();
}

// The index written into the folder, and the folder packed beside it.
QString Empacota(const QString& pasta, const QByteArray& indice)
{
    QFile arquivo(pasta + QStringLiteral("/header.frase"));
    arquivo.open(QIODevice::WriteOnly);
    arquivo.write(indice);
    // Closed before packing, so that the buffered bytes are on disk when the folder is read.
    arquivo.close();
    // The archive takes the folder's name plus ".FLP" and lies outside it, so it does not pack
    // itself.
    const QString zip = pasta + QStringLiteral(".FLP");
    if (!TVLTZip().CompactarDiretorio(pasta, zip))
        throw std::runtime_error("arquivo de teste não foi montado");
    return zip;
}

// An archive made by hand: the index announcing 'anunciados' records and
// the phrase files that have a text.
QString MontaArquivo(const QString& pasta, const QList<TFraseTeste>& frasesTeste, int anunciados = -1)
{
    // Files left by an earlier archive in the same folder would be packed as well, and could
    // supply a text that the case wants missing.
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    QByteArray indice(4, '\0');
    // A negative count stands for the real number of records, so this parameter cannot announce a
    // negative one; the "negativo" case rewrites the index afterwards.
    qToLittleEndian<qint32>(anunciados < 0 ? qint32(frasesTeste.size()) : anunciados, indice.data());
    QList<TRegistroFrase> registros;
    for (const TFraseTeste& f : frasesTeste) {
        registros.append({f.grupo, f.titulo, f.classificacao, f.numero});
        if (!f.texto.isEmpty()) {
            QFile arquivo(pasta + u'/' + frases::NomeArquivoFrase(f.numero));
            arquivo.open(QIODevice::WriteOnly);
            arquivo.write(f.texto);
        }
    }
    // The encoder's own count, its first four bytes, is dropped and the announced one kept in
    // front. With two records and 1000 announced, the index still holds just two.
    indice += frases::CodificaCabecalho(registros).mid(4);
    return Empacota(pasta, indice);
}

// An archive whose index is written byte by byte, as a hostile or damaged
// one may be: each title copied into its 100 bytes as it is (no zero when
// it fills them).
QString MontaArquivoBruto(const QString& pasta, const QList<QPair<QByteArray, QByteArray>>& titulos,
                          const QList<int>& familias)
{
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    // Zero-filled, so a title shorter than its field ends in zeros with no extra step. The count
    // takes the first four bytes and the records follow without gaps.
    QByteArray indice(4 + titulos.size() * frases::kTamanhoRegistro, '\0');
    qToLittleEndian<qint32>(qint32(titulos.size()), indice.data());
    for (int i = 0; i < titulos.size(); ++i) {
        // Within a record the group title starts at 0, the phrase title at 100, the family at 200
        // and the file number at 204, each number being a little-endian 32-bit integer.
        char* r = indice.data() + 4 + i * frases::kTamanhoRegistro;
        std::copy_n(titulos[i].first.constData(), qMin<qsizetype>(100, titulos[i].first.size()), r);
        std::copy_n(titulos[i].second.constData(), qMin<qsizetype>(100, titulos[i].second.size()), r + 100);
        // The two lists are read in step, so familias needs an entry for each pair of titles.
        qToLittleEndian<qint32>(familias[i], r + 200);
        // File numbers start at 1 and follow the order of the records, matching the name of the
        // text file written just below.
        qToLittleEndian<qint32>(i + 1, r + 204);
        QFile texto(pasta + u'/' + frases::NomeArquivoFrase(i + 1));
        texto.open(QIODevice::WriteOnly);
        texto.write(Rtf(QStringLiteral("Texto.")));
    }
    return Empacota(pasta, indice);
}

// What an exported archive holds once unpacked: the file names in name order, the records in the
// order of the index, and the texts.
struct TConteudoArquivo {
    QStringList entradas;
    QList<TRegistroFrase> registros;
    QMap<int, QByteArray> textos; // by file number
};

// Reads an archive back through the same index reader the program offers. The target folder is
// emptied first, so entradas lists what this archive contains and nothing from a previous one.
TConteudoArquivo Abre(const QString& arquivo, const QString& pasta)
{
    QDir(pasta).removeRecursively();
    if (!TVLTZip().Descompactar(arquivo, pasta))
        throw std::runtime_error("arquivo exportado ilegível");
    TConteudoArquivo c;
    c.entradas = QDir(pasta).entryList(QDir::Files, QDir::Name);
    c.registros = frases::LeCabecalho(pasta + QStringLiteral("/header.frase"));
    for (const TRegistroFrase& r : std::as_const(c.registros)) {
        QFile f(pasta + u'/' + frases::NomeArquivoFrase(r.NumeroArquivo));
        f.open(QIODevice::ReadOnly);
        // If the file is not there, the open fails and an empty text is kept, so a lost phrase
        // file shows up in the comparison of texts.
        c.textos[r.NumeroArquivo] = f.readAll();
    }
    return c;
}

// (group, phrase, family) and the text of each record: what two exports of
// the same library share, whatever their order and file numbers.
QSet<QString> Assinaturas(const TConteudoArquivo& c)
{
    // Being a set, it counts identical records once; it compares content, not quantity. The texts
    // pass through Latin-1 because that maps each byte to one character and loses none.
    QSet<QString> r;
    for (const TRegistroFrase& reg : c.registros)
        r.insert(QStringLiteral("%1|%2|%3|").arg(reg.TituloGrupo, reg.TituloFrase).arg(reg.Classificacao) +
                 QString::fromLatin1(c.textos.value(reg.NumeroArquivo)));
    return r;
}

} // namespace

// Makes the type known to the Qt meta-type system, which the QList<TFraseTeste> column of
// procuras_data relies on.
Q_DECLARE_METATYPE(TFraseTeste)

class TstTrocaFrases : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void numerosDosArquivos();
    void bibliotecaVazia();
    void idaEVolta();
    void procuras_data();
    void procuras();
    void brancosNoFimComoNoBanco_data();
    void brancosNoFimComoNoBanco();
    void arquivosRuins_data();
    void arquivosRuins();
    void falhaNoMeioDesfazTudo();
    void registrosRecusados_data();
    void registrosRecusados();
    void dezMilRegistros();
    void titulosQueNaoCabem_data();
    void titulosQueNaoCabem();
    void destinoInvalido();
    void menus();

private:
    // Tests put rows in and read them back through A(), while the exchange works through Dm();
    // they depend on both reaching the same database.
    db::TConexao& A() { return m_banco->Conexao(); }
    TpDataModule& Dm() { return *pDataModule; }
    void PreparaBiblioteca();

    // The database is built on the environment, so it has to be created after it and released
    // before it.
    std::unique_ptr<TAmbienteTeste> m_amb;
    std::unique_ptr<TBancoTeste> m_banco;
    std::unique_ptr<TMensagensTeste> m_mensagens;
    // How often the exchange asked for the phrase tree to be reloaded. A finished import asks
    // once, even if it added nothing; a failed one must leave the count alone.
    int m_recargas = 0;
};

void TstTrocaFrases::init()
{
    m_amb = std::make_unique<TAmbienteTeste>();
    m_banco = std::make_unique<TBancoTeste>(*m_amb);
    m_mensagens = std::make_unique<TMensagensTeste>();
    m_recargas = 0;
    // The hook is static and outlives the test object's use of it, so cleanup takes it away again.
    TTrocaFrases::AjustaRecarregaArvore([this] { ++m_recargas; });
}

void TstTrocaFrases::cleanup()
{
    TTrocaFrases::AjustaRecarregaArvore({});
    // The choosers installed by the tests hold references to local variables of the test function,
    // which are gone by now; leaving one installed would let a later test call it.
    TTrocaFrases::AjustaEscolhaArquivo({});
    // The reverse of the order in init, since the database needs the environment it was built on.
    m_mensagens.reset();
    m_banco.reset();
    m_amb.reset();
}

// Gives five group rows, six library phrases and one stock text. An export has to carry six
// records: rows 10 to 15, with row 4 left out for having no phrases and row 20 for being a stock
// text.
void TstTrocaFrases::PreparaBiblioteca()
{
    db::TConexao& c = A();
    InsereLinha(c, 1, 1, -1, QStringLiteral("MAPA - Conclusões"), "0", 0);
    InsereLinha(c, 2, 1, -1, QStringLiteral("MRPA - Comentários"), "0", 1);
    InsereLinha(c, 3, 1, -1, QStringLiteral("ITB"), "0", 2);
    InsereLinha(c, 4, 1, -1, QStringLiteral("Grupo sem frases"), "0", 3);
    InsereLinha(c, 5, 1, -1, QStringLiteral("AFR"), "0", 3);
    InsereLinha(c, 10, 1, 1, QStringLiteral("Normal"), Rtf(QStringLiteral("Exame normal <@nomedopaciente@>.")), 0);
    // Stored as plain text on purpose: idaEVolta checks that the export turns it into rich text.
    InsereLinha(c, 11, 1, 1, QStringLiteral("Elevação noturna"), "Texto simples, sem RTF", 0);
    InsereLinha(c, 12, 1, 2, QStringLiteral("Boa adesão"), Rtf(QStringLiteral("Ades\\'e3o boa.")), 1);
    InsereLinha(c, 13, 1, 3, QStringLiteral("ITB normal"), Rtf(QStringLiteral("ITB normal.")), 2);
    InsereLinha(c, 14, 1, 5, QStringLiteral("Filtração"), Rtf(QStringLiteral("RFG.")), 3);
    // Its group row is gone: it travels with an empty group title.
    InsereLinha(c, 15, 1, 99, QStringLiteral("Órfã"), Rtf(QStringLiteral("Sem grupo.")), 0);
    // Stock texts are not phrases of the library.
    InsereLinha(c, 20, 0, 2, QStringLiteral("Texto padrão"), "texto", 0);
}

void TstTrocaFrases::numerosDosArquivos()
{
    PreparaBiblioteca();
    TTrocaFrases troca(Dm());
    // Reading the next number does not use it up. The checks are relative to it because the
    // counter belongs to the process and other tests may have moved it.
    const int primeiro = TTrocaFrases::PegaNumeroArquivo();
    const QString arquivo = m_amb->Arquivo(QStringLiteral("Frases.FLP"));
    QVERIFY(troca.ExportaFrases(arquivo));
    TConteudoArquivo c = Abre(arquivo, m_amb->Arquivo(QStringLiteral("x1")));
    QCOMPARE(c.registros.size(), 6);
    QStringList esperadas{QStringLiteral("header.frase")};
    for (int i = 0; i < 6; ++i) {
        // Numbers are handed out in the order of the index. Starting at 1, the first export takes
        // 1 to 6, the second 7 to 12, and 13 is next.
        QCOMPARE(c.registros[i].NumeroArquivo, primeiro + i);
        esperadas << frases::NomeArquivoFrase(primeiro + i);
    }
    esperadas.sort();
    // The exact list also rules out extra entries: the index and the six phrase files, nothing
    // else.
    QCOMPARE(c.entradas, esperadas);
    // A second export of the run numbers on; the chosen file is replaced.
    QVERIFY(TTrocaFrases(Dm()).ExportaFrases(arquivo));
    c = Abre(arquivo, m_amb->Arquivo(QStringLiteral("x2")));
    QCOMPARE(c.registros.size(), 6);
    QCOMPARE(c.registros.first().NumeroArquivo, primeiro + 6);
    QCOMPARE(c.registros.last().NumeroArquivo, primeiro + 11);
    // Seven again, not thirteen: the second archive took the place of the first instead of adding
    // to it.
    QCOMPARE(c.entradas.size(), 7);
    QCOMPARE(TTrocaFrases::PegaNumeroArquivo(), primeiro + 12);
}

void TstTrocaFrases::bibliotecaVazia()
{
    // Only stock texts: nothing to export but the index.
    InsereLinha(A(), 30, 0, 1, QStringLiteral("Texto padrão"), "t", 0);
    // With the counter row missing, the import has to create it and not merely update it.
    Executa(A(), QStringLiteral("DELETE FROM BASEID WHERE CLASSE = 'FRASES'"));
    const QString arquivo = m_amb->Arquivo(QStringLiteral("Frases.FLP"));
    TTrocaFrases troca(Dm());
    QVERIFY(troca.ExportaFrases(arquivo));
    const TConteudoArquivo c = Abre(arquivo, m_amb->Arquivo(QStringLiteral("x")));
    QCOMPARE(c.entradas, QStringList{QStringLiteral("header.frase")});
    // An index without records is just its four-byte count.
    QCOMPARE(QFileInfo(m_amb->Arquivo(QStringLiteral("x/header.frase"))).size(), 4);
    QVERIFY(c.registros.isEmpty());

    QVERIFY(troca.ImportaFrases(arquivo));
    QCOMPARE(Valor(A(), QStringLiteral("SELECT COUNT(*) FROM FRASES")), 1);
    // The new counter starts from the highest identifier in the table, 30, although the import
    // inserted no row.
    QCOMPARE(Valor(A(), QStringLiteral("SELECT ID FROM BASEID WHERE CLASSE = 'FRASES'")), 30);
    // The tree is reloaded after an import that succeeds with nothing to add.
    QCOMPARE(m_recargas, 1);
}

void TstTrocaFrases::idaEVolta()
{
    PreparaBiblioteca();
    const QString arquivo = m_amb->Arquivo(QStringLiteral("Frases.FLP"));
    QVERIFY(TTrocaFrases(Dm()).ExportaFrases(arquivo));
    const TConteudoArquivo deA = Abre(arquivo, m_amb->Arquivo(QStringLiteral("a")));

    // B: a stock text above its counter, so identifiers start after it.
    TOutroBanco b(m_amb->Arquivo(QStringLiteral("b.gdb")));
    db::TConexao& cb = b.dm.pSQLConnection;
    // Counter 500 and highest row 700 disagree on purpose. Numbering from the counter would give
    // 501 and might run into existing rows; numbering from the larger value gives 701.
    Executa(cb, QStringLiteral("UPDATE BASEID SET ID = 500 WHERE CLASSE = 'FRASES'"));
    InsereLinha(cb, 700, 0, 3, QStringLiteral("Texto padrão de B"), "t", 0);
    QVERIFY(TTrocaFrases(b.dm).ImportaFrases(arquivo));
    QCOMPARE(m_recargas, 1);

    // Five groups (the empty one is not carried; the orphan's is ""), six
    // phrases, numbered on from 700 with no gap, the counter at the last.
    QCOMPARE(Valor(cb, QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE IDSUPERGRUPO = 1 AND IDGRUPO = -1 "
                                      "AND TEXTO = '0'")),
             5);
    QCOMPARE(Valor(cb, QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE TITULO = 'Grupo sem frases'")), 0);
    QCOMPARE(Valor(cb, QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE IDSUPERGRUPO = 1 AND IDGRUPO > 0")), 6);
    // From 701 to 711 there are eleven identifiers, the five groups plus the six phrases, so these
    // minimum and maximum checks with the two counts prove there is no gap.
    QCOMPARE(Valor(cb, QStringLiteral("SELECT MIN(ID) FROM FRASES WHERE IDSUPERGRUPO = 1")), 701);
    QCOMPARE(Valor(cb, QStringLiteral("SELECT MAX(ID) FROM FRASES")), 711);
    QCOMPARE(Valor(cb, QStringLiteral("SELECT ID FROM BASEID WHERE CLASSE = 'FRASES'")), 711);
    // Each phrase under its group, with the family of its record.
    for (const TRegistroFrase& r : deA.registros) {
        // The join accepts only a group row as parent, and both titles must match, so a phrase
        // hung under the wrong group returns no row. The orphan is looked up with an empty group
        // title.
        db::TConsulta q(cb, QStringLiteral("SELECT F.CLASSIFICACAO, G.CLASSIFICACAO AS CG, F.TEXTO FROM FRASES F "
                                           "JOIN FRASES G ON G.ID = F.IDGRUPO AND G.IDGRUPO = -1 "
                                           "WHERE F.TITULO = :T AND G.TITULO = :G"));
        q.Param(QStringLiteral("T")).AjustaTexto(r.TituloFrase);
        q.Param(QStringLiteral("G")).AjustaTexto(r.TituloGrupo);
        q.Abre();
        QVERIFY2(q.Quantidade() == 1, qPrintable(r.TituloFrase));
        QCOMPARE(int(q.Campo(QStringLiteral("CLASSIFICACAO")).ComoInteiro()), r.Classificacao);
        // Holds for the new groups because in the prepared library the phrases of any one group
        // share a single family.
        QCOMPARE(int(q.Campo(QStringLiteral("CG")).ComoInteiro()), r.Classificacao);
        const QByteArray texto = q.Campo(QStringLiteral("TEXTO")).ComoBytes();
        QVERIFY(rtf::EhRtf(texto));
    }
    // The first exported text must still have readable content, not just a valid RTF frame.
    QCOMPARE(rtf::TextoPuro(QByteArray(deA.textos.value(deA.registros[0].NumeroArquivo))).isEmpty(), false);

    // B's export holds the same records and texts.
    const QString deB = m_amb->Arquivo(QStringLiteral("B.FLP"));
    // B also holds a stock text, row 700; if it were exported, the two sets would differ.
    QVERIFY(TTrocaFrases(b.dm).ExportaFrases(deB));
    QCOMPARE(Assinaturas(Abre(deB, m_amb->Arquivo(QStringLiteral("b")))), Assinaturas(deA));
    // The plain text went as rich text.
    bool simples = false;
    for (const QByteArray& t : deA.textos)
        simples = simples || (rtf::EhRtf(t) && rtf::TextoPuro(t).startsWith(QStringLiteral("Texto simples")));
    QVERIFY(simples);

    // Importing into the database it came from adds nothing.
    const int linhas = Valor(A(), QStringLiteral("SELECT COUNT(*) FROM FRASES"));
    // Nothing is added since the phrase titles are already there. This includes the orphan, whose
    // untitled group must not be created in A either.
    QVERIFY(TTrocaFrases(Dm()).ImportaFrases(deB));
    QCOMPARE(Valor(A(), QStringLiteral("SELECT COUNT(*) FROM FRASES")), linhas);
    // One reload for the import into B and one for this import back into A.
    QCOMPARE(m_recargas, 2);
}

// Each row gives SQL run beforehand, the records of the archive, a counting query and the count it
// must return after the import.
void TstTrocaFrases::procuras_data()
{
    QTest::addColumn<QStringList>("preparo");
    QTest::addColumn<QList<TFraseTeste>>("registros");
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<int>("esperado");
    const QByteArray t = Rtf(QStringLiteral("Texto."));
    // The base many rows start from: group G1 as row 1 and, where used, a phrase as row 2. A total
    // of 2 after the import then means nothing was added.
    const QString grupo1 = QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO, TEXTO, CLASSIFICACAO) "
                                          "VALUES (1, 1, -1, 'G1', '0', 1)");
    const QString frase = QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO, CLASSIFICACAO) "
                                         "VALUES (2, 1, 1, '%1', 1)");
    const QString todas = QStringLiteral("SELECT COUNT(*) FROM FRASES");

    // A phrase title found anywhere, in any case, is skipped (and makes no
    // group).
    QTest::newRow("frase em outro grupo")
        << QStringList{grupo1, frase.arg(QStringLiteral("Frase X"))}
        << QList<TFraseTeste>{{QStringLiteral("G2"), QStringLiteral("Frase X"), 1, 1, t}} << todas << 2;
    // Same title, but family 3 in the archive against 1 in the table: the title alone decides, and
    // the record is skipped.
    QTest::newRow("frase de outra família")
        << QStringList{grupo1, frase.arg(QStringLiteral("Frase X"))}
        << QList<TFraseTeste>{{QStringLiteral("G1"), QStringLiteral("Frase X"), 3, 1, t}} << todas << 2;
    // A stock text holds its title as well. The total stays 1, so neither the phrase nor a group
    // G1 was inserted.
    QTest::newRow("texto padrão")
        << QStringList{QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO) VALUES (5, 0, 2, 'Frase X')")}
        << QList<TFraseTeste>{{QStringLiteral("G1"), QStringLiteral("Frase X"), 0, 1, t}} << todas << 1;
    QTest::newRow("outra caixa")
        << QStringList{grupo1, frase.arg(QStringLiteral("frase x"))}
        << QList<TFraseTeste>{{QStringLiteral("G1"), QStringLiteral("FRASE X"), 1, 1, t}} << todas << 2;
    // Case folding has to cover accented letters, "ç" with "Ç" and "ã" with "Ã", and not only A to
    // Z.
    QTest::newRow("acentos em outra caixa")
        << QStringList{grupo1, frase.arg(QStringLiteral("elevação noturna"))}
        << QList<TFraseTeste>{{QStringLiteral("G1"), QStringLiteral("ELEVAÇÃO NOTURNA"), 1, 1, t}} << todas << 2;
    // "ƒ" has no upper case in the code page: the server's UPPER fails on
    // it, and it stands for itself.
    QTest::newRow("ƒ, que não tem maiúscula")
        << QStringList{grupo1, frase.arg(QStringLiteral("ƒator a"))}
        << QList<TFraseTeste>{{QStringLiteral("G1"), QStringLiteral("ƒATOR A"), 1, 1, t},
                              {QStringLiteral("G1"), QStringLiteral("ƒator b"), 1, 2, t}}
        << todas << 3;
    // The second record meets the title that the first one just added, so a look-up made only
    // against the table as it was before the import would let both in.
    QTest::newRow("título repetido no arquivo")
        << QStringList{}
        << QList<TFraseTeste>{{QStringLiteral("G"), QStringLiteral("Frase"), 0, 1, t},
                              {QStringLiteral("G"), QStringLiteral("FRASE"), 0, 2, t}}
        << QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE UPPER(TITULO) = 'FRASE'") << 1;

    // Groups: exact title, group rows only, any family.
    QTest::newRow("grupo em outra caixa")
        << QStringList{QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO, TEXTO, CLASSIFICACAO) "
                                      "VALUES (1, 1, -1, 'grupo a', '0', 0)")}
        << QList<TFraseTeste>{{QStringLiteral("Grupo A"), QStringLiteral("Nova"), 0, 1, t}}
        << QStringLiteral("SELECT COUNT(*) FROM FRASES F JOIN FRASES G ON G.ID = F.IDGRUPO "
                          "WHERE F.TITULO = 'Nova' AND G.TITULO = 'Grupo A' AND G.IDGRUPO = -1")
        << 1;
    // Row 2 has the wanted title but is a phrase. The query asks for a parent with an identifier
    // above 2, that is, a group row made by the import.
    QTest::newRow("grupo com o título de uma frase")
        << QStringList{grupo1, frase.arg(QStringLiteral("Grupo B"))}
        << QList<TFraseTeste>{{QStringLiteral("Grupo B"), QStringLiteral("Nova"), 0, 1, t}}
        << QStringLiteral("SELECT COUNT(*) FROM FRASES F JOIN FRASES G ON G.ID = F.IDGRUPO "
                          "WHERE F.TITULO = 'Nova' AND G.TITULO = 'Grupo B' AND G.IDGRUPO = -1 AND G.ID > 2")
        << 1;
    // This row has IDGRUPO -1 like a group but belongs to the stock texts, so it cannot serve as a
    // library group and a new one is made.
    QTest::newRow("grupo com o título de um texto padrão")
        << QStringList{QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO) VALUES (1, 0, -1, 'Grupo C')")}
        << QList<TFraseTeste>{{QStringLiteral("Grupo C"), QStringLiteral("Nova"), 0, 1, t}}
        << QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE TITULO = 'Grupo C' AND IDSUPERGRUPO = 1 AND IDGRUPO = -1")
        << 1;
    // The phrase joins the existing group and keeps its own family, 2, although the group's is 1.
    // The inner count makes sure no second group row was created.
    QTest::newRow("grupo de outra família")
        << QStringList{grupo1}
        << QList<TFraseTeste>{{QStringLiteral("G1"), QStringLiteral("Nova"), 2, 1, t}}
        << QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE TITULO = 'Nova' AND IDGRUPO = 1 AND CLASSIFICACAO = 2 "
                          "AND (SELECT COUNT(*) FROM FRASES WHERE IDGRUPO = -1) = 1")
        << 1;
    // The group is made for the first record and found again by the second: two phrases, one group
    // row.
    QTest::newRow("grupo novo em vários registros")
        << QStringList{}
        << QList<TFraseTeste>{{QStringLiteral("GN"), QStringLiteral("F1"), 1, 1, t},
                              {QStringLiteral("GN"), QStringLiteral("F2"), 1, 2, t}}
        << QStringLiteral("SELECT COUNT(*) FROM FRASES F JOIN FRASES G ON G.ID = F.IDGRUPO "
                          "WHERE G.TITULO = 'GN' AND (SELECT COUNT(*) FROM FRASES WHERE IDGRUPO = -1) = 1")
        << 2;
    // Rows the import adds are seen by the records after them: a group
    // row it made holds its title too.
    QTest::newRow("frase com o título de um grupo novo")
        << QStringList{}
        << QList<TFraseTeste>{{QStringLiteral("Alfa"), QStringLiteral("F1"), 0, 1, t},
                              {QStringLiteral("G"), QStringLiteral("ALFA"), 0, 2, t}}
        << todas << 2;
    // Titles are values, never SQL.
    QTest::newRow("aspas")
        << QStringList{}
        << QList<TFraseTeste>{{QStringLiteral("O'Neil"), QStringLiteral("x' OR '1'='1"), 0, 1, t}}
        << QStringLiteral("SELECT COUNT(*) FROM FRASES F JOIN FRASES G ON G.ID = F.IDGRUPO "
                          "WHERE G.TITULO = 'O''Neil' AND F.TITULO = 'x'' OR ''1''=''1'")
        << 1;
}

void TstTrocaFrases::procuras()
{
    QFETCH(QStringList, preparo);
    QFETCH(QList<TFraseTeste>, registros);
    QFETCH(QString, consulta);
    QFETCH(int, esperado);
    for (const QString& sql : preparo)
        Executa(A(), sql);
    const QString arquivo = MontaArquivo(m_amb->Arquivo(QStringLiteral("montado")), registros);
    TTrocaFrases troca(Dm());
    // On failure the error text of the exchange is shown, which tells an import that was refused
    // from one that decided wrongly.
    QVERIFY2(troca.ImportaFrases(arquivo), qPrintable(troca.PegaErro()));
    QCOMPARE(Valor(A(), consulta), esperado);
    // Every row it made is of the report library, from the counter.
    QCOMPARE(Valor(A(), QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE ID > 5 AND IDSUPERGRUPO <> 1")), 0);
    // A counter below the highest identifier would make a later row try to reuse a number already
    // taken.
    QVERIFY(Valor(A(), QStringLiteral("SELECT ID FROM BASEID WHERE CLASSE = 'FRASES'")) >=
            Valor(A(), QStringLiteral("SELECT MAX(ID) FROM FRASES")));
}

void TstTrocaFrases::brancosNoFimComoNoBanco_data()
{
    // Titles that differ in blanks at the end are one title to the server's
    // look-ups (the shorter side is padded with blanks); blanks in front,
    // or another letter case for a group, are not.
    QTest::addColumn<QString>("grupoBanco");
    QTest::addColumn<QString>("fraseBanco");
    QTest::addColumn<QString>("grupoArquivo");
    QTest::addColumn<QString>("fraseArquivo");
    QTest::addColumn<bool>("fraseAchada"); // UPPER(TITULO) = UPPER(:TITULO)
    QTest::addColumn<bool>("grupoAchado"); // TITULO = :TITULO among the groups
    const QString g = QString::fromUtf8("ITB - Conclusões");
    // Two kinds of difference at once, letter case and trailing blanks, and the title must still
    // count as taken.
    QTest::newRow("frase com brancos no arquivo")
        << g << "Frase Espaco" << g << "FRASE ESPACO  " << true << true;
    QTest::newRow("frase com brancos na base") << g << "Frase Espaco  " << g << "frase espaco" << true << true;
    QTest::newRow("frase com branco na frente") << g << " Frase Espaco" << g << "Frase Espaco" << false << true;
    // "Nova" is a free title, so the import gets as far as looking for the group, which is what
    // this row and the ones after it are about.
    QTest::newRow("grupo com branco no arquivo") << g << "Frase" << g + u' ' << "Nova" << false << true;
    QTest::newRow("grupo com brancos na base") << g + QStringLiteral("  ") << "Frase" << g << "Nova" << false << true;
    // The blank at the end is not what separates these two; the lower case is, since group titles
    // are compared exactly.
    QTest::newRow("grupo em outra caixa") << g.toLower() << "Frase" << g + u' ' << "Nova" << false << false;
    QTest::newRow("grupo com branco na frente") << g << "Frase" << u' ' + g << "Nova" << false << false;
}

void TstTrocaFrases::brancosNoFimComoNoBanco()
{
    QFETCH(QString, grupoBanco);
    QFETCH(QString, fraseBanco);
    QFETCH(QString, grupoArquivo);
    QFETCH(QString, fraseArquivo);
    QFETCH(bool, fraseAchada);
    QFETCH(bool, grupoAchado);
    const QByteArray t = Rtf(QStringLiteral("Texto."));
    InsereLinha(A(), 1, 1, -1, grupoBanco, "0", 2);
    InsereLinha(A(), 2, 1, 1, fraseBanco, t, 2);
    // Puts the question straight to the server, so the expectations of the table are checked
    // against the database before the import is measured by them. No row counts as 0, below any
    // identifier used here.
    const auto procura = [this](const char* sql, const QString& titulo) {
        db::TConsulta q(A(), QString::fromLatin1(sql));
        q.Param(QStringLiteral("TITULO")).AjustaTexto(titulo);
        q.Abre();
        return q.Vazia() ? 0 : int(q.Campo(0).ComoInteiro());
    };
    // What the look-ups of the phrase library answer.
    QCOMPARE(procura("SELECT COUNT(*) FROM FRASES WHERE UPPER(TITULO) = UPPER(:TITULO)", fraseArquivo) > 0,
             fraseAchada);
    // If several groups fitted, the one with the lowest identifier would be taken.
    const int grupo =
        procura("SELECT FIRST 1 ID FROM FRASES WHERE IDSUPERGRUPO = 1 AND IDGRUPO = -1 AND TITULO = :TITULO ORDER BY ID",
                grupoArquivo);
    QCOMPARE(grupo > 0, grupoAchado);

    // The import decides the same.
    const QString arquivo =
        MontaArquivo(m_amb->Arquivo(QStringLiteral("montado")), {{grupoArquivo, fraseArquivo, 2, 1, t}});
    TTrocaFrases troca(Dm());
    QVERIFY2(troca.ImportaFrases(arquivo), qPrintable(troca.PegaErro()));
    // The two prepared rows are 1 and 2, so whatever has a higher identifier came from the import.
    const int novas = Valor(A(), QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE ID > 2"));
    if (fraseAchada) {
        QCOMPARE(novas, 0);
        return;
    }
    // One new row is the phrase under the group found; two are the phrase and a group made for it.
    QCOMPARE(novas, grupoAchado ? 1 : 2);
    // The inner join keeps a new group row out of the result, because its IDGRUPO of -1 is no
    // row's identifier. Only the imported phrase remains.
    db::TConsulta q(A(), QStringLiteral("SELECT F.TITULO, G.ID, G.TITULO FROM FRASES F JOIN FRASES G ON G.ID = F.IDGRUPO "
                                        "WHERE F.ID > 2"));
    q.Abre();
    QCOMPARE(q.Quantidade(), 1);
    // Blanks are ignored when comparing but not when storing: the title is kept as the archive has
    // it.
    QCOMPARE(q.Campo(0).ComoTexto(), fraseArquivo);
    if (grupoAchado)
        QCOMPARE(int(q.Campo(1).ComoInteiro()), grupo);
    else
        QCOMPARE(q.Campo(2).ComoTexto(), grupoArquivo);
}

// The names in this table choose how arquivosRuins builds its archive. "ausente" has no branch
// there, so the path is simply one where no file was made.
void TstTrocaFrases::arquivosRuins_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::newRow("não é um zip") << "texto";
    QTest::newRow("arquivo vazio") << "vazio";
    QTest::newRow("arquivo ausente") << "ausente";
    QTest::newRow("sem índice") << "sem índice";
    QTest::newRow("índice cortado") << "cortado";
    QTest::newRow("N grande demais") << "grande";
    QTest::newRow("N negativo") << "negativo";
    QTest::newRow("frase ausente no terceiro registro") << "terceira";
}

void TstTrocaFrases::arquivosRuins()
{
    QFETCH(QString, tipo);
    // The counter behind the table: a raise would show.
    InsereLinha(A(), 40, 0, 1, QStringLiteral("Texto padrão"), "t", 0);
    Executa(A(), QStringLiteral("UPDATE BASEID SET ID = 3 WHERE CLASSE = 'FRASES'"));
    const QByteArray t = Rtf(QStringLiteral("Texto."));
    // F3 has no text and therefore no file, which only the "terceira" case reaches; the cut and
    // miscounted archives use just the first two records.
    const QList<TFraseTeste> quatro{{QStringLiteral("G"), QStringLiteral("F1"), 0, 1, t},
                                    {QStringLiteral("G"), QStringLiteral("F2"), 0, 2, t},
                                    {QStringLiteral("G"), QStringLiteral("F3"), 0, 3, QByteArray()},
                                    {QStringLiteral("G"), QStringLiteral("F4"), 0, 4, t}};
    const QString pasta = m_amb->Arquivo(QStringLiteral("montado"));
    QString arquivo = m_amb->Arquivo(QStringLiteral("ruim.FLP"));
    // Writes to whatever path arquivo holds when it is called. The file is closed as the local
    // QFile goes out of scope, before the import opens it.
    auto grava = [&](const QByteArray& bytes) {
        QFile f(arquivo);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    };
    if (tipo == QLatin1String("texto")) {
        grava("{\\rtf1 isto não é um arquivo de frases}");
    } else if (tipo == QLatin1String("vazio")) {
        grava(QByteArray());
    } else if (tipo == QLatin1String("sem índice")) {
        QDir().mkpath(pasta);
        QFile f(pasta + QStringLiteral("/1.frase"));
        f.open(QIODevice::WriteOnly);
        f.write(t);
        f.close();
        // A valid archive with a phrase file but no header.frase, so the failure comes from the
        // missing index and not from the unpacking.
        QVERIFY(TVLTZip().CompactarDiretorio(pasta, arquivo));
    } else if (tipo == QLatin1String("cortado")) {
        arquivo = MontaArquivo(pasta, quatro.mid(0, 2));
        QFile f(pasta + QStringLiteral("/header.frase"));
        f.open(QIODevice::ReadWrite);
        // 4 bytes of count, one whole record of 208 and 100 bytes of the second make 312, while
        // the count still says two.
        f.resize(4 + 208 + 100);
        f.close();
        // The folder was already packed with the whole index; packing again puts the altered one
        // into the archive.
        QVERIFY(TVLTZip().CompactarDiretorio(pasta, arquivo));
    } else if (tipo == QLatin1String("grande")) {
        // Announces 1000 records where the index holds two, so the count cannot be taken at its
        // word when reading.
        arquivo = MontaArquivo(pasta, quatro.mid(0, 2), 1000);
    } else if (tipo == QLatin1String("negativo")) {
        // The -1 here only means "the real count"; the negative number goes in below, written over
        // the first four bytes.
        arquivo = MontaArquivo(pasta, quatro.mid(0, 2), -1);
        QFile f(pasta + QStringLiteral("/header.frase"));
        f.open(QIODevice::ReadWrite);
        QByteArray d = f.readAll();
        qToLittleEndian<qint32>(-2, d.data());
        // Reading left the position at the end, and without going back the altered index would be
        // appended to the old one.
        f.seek(0);
        f.write(d);
        f.close();
        QVERIFY(TVLTZip().CompactarDiretorio(pasta, arquivo));
    } else if (tipo == QLatin1String("terceira")) {
        // The first two records are complete. They must not stay in the table when the third turns
        // out to have no file.
        arquivo = MontaArquivo(pasta, quatro);
    }

    // Counted after the preparation and before the import, so it is the state a refusal has to
    // give back.
    const int linhas = Valor(A(), QStringLiteral("SELECT COUNT(*) FROM FRASES"));
    TTrocaFrases troca(Dm());
    QVERIFY(!troca.ImportaFrases(arquivo));
    QVERIFY(!troca.PegaErro().isEmpty());
    QCOMPARE(Valor(A(), QStringLiteral("SELECT COUNT(*) FROM FRASES")), linhas);
    // Still 3, though the table reaches 40: a refused archive may not even bring the counter up to
    // date.
    QCOMPARE(Valor(A(), QStringLiteral("SELECT ID FROM BASEID WHERE CLASSE = 'FRASES'")), 3);
    QCOMPARE(m_recargas, 0);
}

void TstTrocaFrases::falhaNoMeioDesfazTudo()
{
    // The third insert fails in the database: the two before it go too.
    Executa(A(), QStringLiteral("ALTER TABLE FRASES ADD CONSTRAINT CK_TESTE_PROIBIDA CHECK (TITULO <> 'Proibida')"));
    const QByteArray t = Rtf(QStringLiteral("Texto."));
    // The archive itself is sound, so the import gets past reading it and fails only when the
    // database rejects "Proibida".
    const QString arquivo =
        MontaArquivo(m_amb->Arquivo(QStringLiteral("montado")), {{QStringLiteral("G1"), QStringLiteral("Boa 1"), 0, 1, t},
                                                                 {QStringLiteral("G2"), QStringLiteral("Proibida"), 0, 2, t},
                                                                 {QStringLiteral("G2"), QStringLiteral("Boa 2"), 0, 3, t}});
    TTrocaFrases troca(Dm());
    QVERIFY(!troca.ImportaFrases(arquivo));
    // No groups and no phrases remain, not even those of the first record, which had nothing wrong
    // with it.
    QCOMPARE(Valor(A(), QStringLiteral("SELECT COUNT(*) FROM FRASES")), 0);
    QCOMPARE(m_recargas, 0);
    // The connection is free for what comes next.
    QVERIFY(!A().EmTransacao());
    InsereLinha(A(), 1, 1, -1, QStringLiteral("G"), "0", 0);
}

void TstTrocaFrases::registrosRecusados_data()
{
    // What the index or the export could not carry refuses the whole
    // archive: a good record before it is not imported either.
    QTest::addColumn<QByteArray>("grupo");
    QTest::addColumn<QByteArray>("frase");
    QTest::addColumn<int>("familia");
    // A title of 100 bytes fills its field and leaves no room for a closing zero; 99 is the
    // longest that fits.
    QTest::newRow("frase de 100 bytes") << QByteArray("G") << QByteArray(100, 'f') << 0;
    QTest::newRow("grupo de 100 bytes") << QByteArray(100, 'g') << QByteArray("F") << 0;
    // The hex escape ends here because "r" is not a hexadecimal digit. A letter from a to f in
    // that place would be taken as part of the byte.
    QTest::newRow("byte de controle na frase") << QByteArray("G") << QByteArray("F\x01rase") << 0;
    QTest::newRow("tabulação no grupo") << QByteArray("G\trupo") << QByteArray("F") << 0;
    QTest::newRow("DEL na frase") << QByteArray("G") << QByteArray("F\x7f") << 0;
    // The families used by the library go from 0 to 3, so this row and the next stand one step
    // outside at either end.
    QTest::newRow("família 4") << QByteArray("G") << QByteArray("F") << 4;
    QTest::newRow("família -1") << QByteArray("G") << QByteArray("F") << -1;
}

void TstTrocaFrases::registrosRecusados()
{
    QFETCH(QByteArray, grupo);
    QFETCH(QByteArray, frase);
    QFETCH(int, familia);
    InsereLinha(A(), 1, 1, -1, QStringLiteral("Existente"), "0", 0);
    // Set to match the only row, so that an identifier spent on the good record would be noticed.
    Executa(A(), QStringLiteral("UPDATE BASEID SET ID = 1 WHERE CLASSE = 'FRASES'"));
    // The good record comes first, with family 0, and the case under test second: refusing just
    // the bad one would leave "Frase boa" behind.
    const QString arquivo = MontaArquivoBruto(m_amb->Arquivo(QStringLiteral("bruto")),
                                              {{"Boa", "Frase boa"}, {grupo, frase}}, {0, familia});
    TTrocaFrases::AjustaEscolhaArquivo([&](TDialogoFrases, const QString&, const QString&) { return arquivo; });
    // Goes through the menu command and not ImportaFrases, to see what the user gets: a single
    // general box, whatever the reason.
    TTrocaFrases(Dm()).ImportarFrases1Click();
    QCOMPARE(m_mensagens->Textos(), QStringList{QStringLiteral("Pressoria: Erro importando frases.")});
    QCOMPARE(Valor(A(), QStringLiteral("SELECT COUNT(*) FROM FRASES")), 1);
    QCOMPARE(Valor(A(), QStringLiteral("SELECT ID FROM BASEID WHERE CLASSE = 'FRASES'")), 1);
    QCOMPARE(m_recargas, 0);
    // The library still exports.
    QVERIFY(TTrocaFrases(Dm()).ExportaFrases(m_amb->Arquivo(QStringLiteral("depois.FLP"))));
}

void TstTrocaFrases::dezMilRegistros()
{
    // 10,000 records in 100 groups; every 7th repeats an earlier title in
    // another case, which the records after it must see.
    const QByteArray t = Rtf(QStringLiteral("Texto."));
    QList<TFraseTeste> registros;
    int repetidos = 0;
    for (int i = 0; i < 10000; ++i) {
        QString titulo = QStringLiteral("Frase %1").arg(i);
        if (i % 7 == 6) {
            // Record 6 is "frase 5", repeating record 5 in lower case, record 13 repeats 12, and
            // so on. The one repeated is never a repetition itself, as its remainder by 7 is 5.
            titulo = QStringLiteral("frase %1").arg(i - 1);
            ++repetidos;
        }
        // Record i goes to group i modulo 100 and family i modulo 4, so a group is met again long
        // after its first record.
        registros.append({QStringLiteral("Grupo %1").arg(i % 100), titulo, i % 4, i + 1, t});
    }
    InsereLinha(A(), 1, 1, -1, QStringLiteral("Grupo 0"), "0", 0);
    InsereLinha(A(), 2, 1, 1, QStringLiteral("FRASE 0"), t, 0);
    const QString arquivo = MontaArquivo(m_amb->Arquivo(QStringLiteral("dezmil")), registros);
    TTrocaFrases troca(Dm());
    QVERIFY2(troca.ImportaFrases(arquivo), qPrintable(troca.PegaErro()));
    // "Frase 0" was there; 99 groups are new.
    QCOMPARE(Valor(A(), QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE IDGRUPO > 0")), 10000 - repetidos);
    QCOMPARE(Valor(A(), QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE IDGRUPO = -1")), 100);
    // A spot check on one record: 137 modulo 100 is 37, and 137 modulo 7 is 4, so it is not one of
    // the repetitions.
    QCOMPARE(Valor(A(), QStringLiteral("SELECT COUNT(*) FROM FRASES F JOIN FRASES G ON G.ID = F.IDGRUPO "
                                       "WHERE G.TITULO = 'Grupo 37' AND F.TITULO = 'Frase 137'")),
             1);
    // No title may occur twice when case is ignored, counting phrases and groups together.
    QCOMPARE(Valor(A(), QStringLiteral("SELECT COUNT(*) FROM (SELECT UPPER(TITULO) AS T FROM FRASES "
                                       "GROUP BY UPPER(TITULO) HAVING COUNT(*) > 1)")),
             0);
}

void TstTrocaFrases::titulosQueNaoCabem_data()
{
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QString>("frase");
    QTest::addColumn<QString>("linha");
    // One character over the limit of 99. The message names the title in full.
    QTest::newRow("frase longa") << QStringLiteral("G") << QString(100, u'f')
                                 << QStringLiteral("O título da frase \"%1\" passa de 99 caracteres.")
                                        .arg(QString(100, u'f'));
    // For a group the message names the phrase too, since the record that cannot be written is the
    // phrase's.
    QTest::newRow("grupo longo") << QString(120, u'g') << QStringLiteral("Curta")
                                 << QStringLiteral("O título do grupo \"%1\" da frase \"Curta\" passa de 99 caracteres.")
                                        .arg(QString(120, u'g'));
}

void TstTrocaFrases::titulosQueNaoCabem()
{
    QFETCH(QString, grupo);
    QFETCH(QString, frase);
    QFETCH(QString, linha);
    InsereLinha(A(), 1, 1, -1, grupo, "0", 0);
    InsereLinha(A(), 4, 1, -1, QStringLiteral("Outro"), "0", 0);
    // A phrase that can be exported, in another group, so the refusal is for the whole library and
    // not for want of good phrases.
    InsereLinha(A(), 2, 1, 4, QStringLiteral("Boa"), Rtf(QStringLiteral("a")), 0);
    InsereLinha(A(), 3, 1, 1, frase, Rtf(QStringLiteral("b")), 0);
    // A good archive already at the chosen path stays as it was.
    const QString arquivo = m_amb->Arquivo(QStringLiteral("Frases.FLP"));
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("arquivo bom anterior");
    f.close();
    TTrocaFrases::AjustaEscolhaArquivo([&](TDialogoFrases, const QString&, const QString&) { return arquivo; });
    TTrocaFrases(Dm()).ExportarFrases1Click();
    QCOMPARE(m_mensagens->Quantidade(), 1);
    // The specific line follows the general one in the same box, so the user learns which title to
    // shorten.
    QCOMPARE(m_mensagens->Mensagens()[0].texto, QStringLiteral("Erro exportando.\n") + linha);
    QCOMPARE(m_mensagens->Mensagens()[0].titulo, QStringLiteral("Pressoria"));
    QCOMPARE(m_mensagens->Mensagens()[0].icone, TIconeMensagem::Erro);
    QFile lido(arquivo);
    QVERIFY(lido.open(QIODevice::ReadOnly));
    QCOMPARE(lido.readAll(), QByteArray("arquivo bom anterior"));
    // Hidden files are listed too: a failed export may leave no half-written archive or temporary
    // file beside the old one.
    QCOMPARE(QDir(m_amb->Raiz()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Frases.FLP")});
}

void TstTrocaFrases::destinoInvalido()
{
    InsereLinha(A(), 1, 1, -1, QStringLiteral("G"), "0", 0);
    InsereLinha(A(), 2, 1, 1, QStringLiteral("F"), Rtf(QStringLiteral("a")), 0);
    TTrocaFrases troca(Dm());
    // The missing folders are not created for the user; the export fails and says why.
    QVERIFY(!troca.ExportaFrases(m_amb->Arquivo(QStringLiteral("nao/existe/Frases.FLP"))));
    QVERIFY(!troca.PegaErro().isEmpty());
    // The chosen path is an existing folder. Replacing the target, as is done with an older
    // archive, must not happen to it.
    QVERIFY(!troca.ExportaFrases(m_amb->Raiz()));
    QVERIFY(QFileInfo(m_amb->Raiz()).isDir());
}

void TstTrocaFrases::menus()
{
    InsereLinha(A(), 1, 1, -1, QStringLiteral("G"), "0", 0);
    InsereLinha(A(), 2, 1, 1, QStringLiteral("F"), Rtf(QStringLiteral("a")), 0);
    QList<TDialogoFrases> tipos;
    // Empty means the dialog was cancelled. The chooser holds it by reference, so each assignment
    // below changes what the next command receives.
    QString resposta;
    TTrocaFrases::AjustaEscolhaArquivo([&](TDialogoFrases tipo, const QString& pasta, const QString& nome) {
        tipos << tipo;
        // The shared-data base folder, "Frases.FLP" chosen.
        if (pasta != PegaDiretorioPublico() || nome != QLatin1String("Frases.FLP"))
            return QStringLiteral("errado");
        return resposta;
    });
    TTrocaFrases troca(Dm());

    // Cancelled: nothing happens.
    troca.ExportarFrases1Click();
    troca.ImportarFrases1Click();
    QCOMPARE(tipos, (QList<TDialogoFrases>{TDialogoFrases::Exportar, TDialogoFrases::Importar}));
    QCOMPARE(m_mensagens->Quantidade(), 0);

    resposta = m_amb->Arquivo(QStringLiteral("Frases.FLP"));
    troca.ExportarFrases1Click();
    troca.ImportarFrases1Click();
    // An archive that does not exist, then an export into a folder that does not exist: one
    // failure for each command, with its own message.
    resposta = m_amb->Arquivo(QStringLiteral("nenhum.FLP"));
    troca.ImportarFrases1Click();
    resposta = m_amb->Arquivo(QStringLiteral("nao/existe.FLP"));
    troca.ExportarFrases1Click();
    QCOMPARE(m_mensagens->Textos(),
             (QStringList{QStringLiteral("Pressoria: Frases exportadas com sucesso."),
                          QStringLiteral("Pressoria: Frases importadas com sucesso."),
                          QStringLiteral("Pressoria: Erro importando frases."),
                          QStringLiteral("Pressoria: Erro exportando.")}));
    const auto& m = m_mensagens->Mensagens();
    QCOMPARE(m[0].icone, TIconeMensagem::Informacao);
    QCOMPARE(m[1].icone, TIconeMensagem::Informacao);
    QCOMPARE(m[2].icone, TIconeMensagem::Erro);
    QCOMPARE(m[3].icone, TIconeMensagem::Erro);
    // Of the three imports tried, one was cancelled and one failed, so only the successful one
    // reloads the tree.
    QCOMPARE(m_recargas, 1);
}

QTEST_MAIN(TstTrocaFrases)
#include "tst_trocafrases.moc"
