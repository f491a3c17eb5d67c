// The archive component: packing a folder or a file, and unpacking archives
// that may be damaged or hostile.
#include "platform/vltzip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

namespace {

// The kinds of entry MontaArquivo can write; each one selects its own attributes, flag bits or
// storage method there.
enum class TTipoEntrada { Arquivo, Pasta, Link, CrcErrado, Utf8 };

// The name is raw bytes, not a QString, so a test can choose the encoding itself, as the code page
// 1252 row does. The kind comes last with a default, so {"a.txt", "x"} is enough for a plain file.
struct TEntradaTeste {
    QByteArray nome;
    QByteArray dados;
    TTipoEntrada tipo = TTipoEntrada::Arquivo;
};

// Writes an archive entry by entry with the kit itself, so names, kinds and
// checksums can be whatever a hostile archive holds.
void MontaArquivo(const QString& caminho, const QList<TEntradaTeste>& entradas)
{
    // Creation replaces a file already at this path, so limites can build one archive after
    // another under the same name.
    zipFile zip = zipOpen64(QFile::encodeName(caminho).constData(), APPEND_STATUS_CREATE);
    QVERIFY(zip);
    for (const TEntradaTeste& e : entradas) {
        zip_fileinfo info{};
        uLong feitoPor = 0, flag = 0;
        int metodo = Z_DEFLATED, bruto = 0;
        switch (e.tipo) {
        case TTipoEntrada::Link:
            feitoPor = 3 << 8; // Unix
            // The high 16 bits hold the Unix mode: 0120000 marks a symbolic link and 0777 its
            // permissions. A reader takes them as a mode only because feitoPor names Unix. The
            // entry's data is then the link's target.
            info.external_fa = uLong(0120777) << 16;
            break;
        case TTipoEntrada::Pasta:
            feitoPor = 3 << 8;
            // The folder is marked twice: mode 040755 in the high half for Unix, and the DOS
            // directory bit 0x10 in the low byte.
            info.external_fa = (uLong(040755) << 16) | 0x10;
            break;
        case TTipoEntrada::CrcErrado:
            metodo = 0; // stored, so the bytes are the data
            // In raw mode minizip neither compresses nor sums the bytes, and takes the size and
            // checksum from the closing call. That is what lets a wrong checksum in.
            bruto = 1;
            break;
        // Bit 11 of the general purpose flags says that the name is UTF-8. Without it the bytes
        // carry no such promise, which the two accented rows of nomesDasEntradas_data compare.
        case TTipoEntrada::Utf8: flag = 0x800; break;
        case TTipoEntrada::Arquivo: break;
        }
        // The negative window size asks for bare deflate data without a zlib header, the form zip
        // entries use. Level 0 goes with the stored method.
        QCOMPARE(zipOpenNewFileInZip4_64(zip, e.nome.constData(), &info, nullptr, 0, nullptr, 0, nullptr, metodo,
                                         metodo ? Z_DEFAULT_COMPRESSION : 0, bruto, -MAX_WBITS, 8,
                                         Z_DEFAULT_STRATEGY, nullptr, 0, feitoPor, flag, 0),
                 ZIP_OK);
        // Folder entries and empty files have no data to write, but still have to be opened and
        // closed to be recorded.
        if (!e.dados.isEmpty())
            QCOMPARE(zipWriteInFileInZip(zip, e.dados.constData(), unsigned(e.dados.size())), ZIP_OK);
        if (bruto) {
            const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(e.dados.constData()), uInt(e.dados.size()));
            // Flipping the lowest bit guarantees a checksum that differs from the true one,
            // whatever the data.
            QCOMPARE(zipCloseFileInZipRaw(zip, uLong(e.dados.size()), crc ^ 1), ZIP_OK);
        } else {
            QCOMPARE(zipCloseFileInZip(zip), ZIP_OK);
        }
    }
    // Closing writes the central directory and the end record, so the file is no complete archive
    // before this line.
    QCOMPARE(zipClose(zip, nullptr), ZIP_OK);
}

// Entry names of an archive in their order, or nothing when it is no archive.
std::optional<QStringList> Entradas(const QString& caminho)
{
    // Read with minizip directly, not with the component under test, so a mistake shared by its
    // packing and unpacking can't hide.
    unzFile zip = unzOpen64(QFile::encodeName(caminho).constData());
    if (!zip)
        return std::nullopt;
    QStringList nomes;
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
        // Names must be shorter than 512 bytes: minizip adds the closing null only when the name
        // leaves room for it.
        char nome[512];
        unzGetCurrentFileInfo64(zip, nullptr, nome, sizeof nome, nullptr, 0, nullptr, 0);
        // Decoded as UTF-8 whatever the entry's flag says, so comparing with "ação.txt" also
        // checks the bytes the component wrote.
        nomes << QString::fromUtf8(nome);
    }
    unzClose(zip);
    return nomes;
}

// Makes the missing parent folders and replaces earlier contents. It returns void because QVERIFY
// and QCOMPARE leave the function with a plain return when they fail.
void Grava(const QString& caminho, const QByteArray& dados)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(dados), dados.size());
}

// The marker keeps a file that can't be opened apart from an empty one, so a comparison with an
// empty QByteArray fails for a missing file.
QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Every path under 'raiz' (links not followed), relative, with the contents
// of the files: what a test compares before and after.
QMap<QString, QByteArray> Conteudo(const QString& raiz)
{
    // A sorted map, so two snapshots compare equal whatever order the file system lists the
    // entries in.
    QMap<QString, QByteArray> r;
    // Hidden and System bring in dot files and broken links, which the default filters would leave
    // out of the comparison.
    QDirIterator it(raiz, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        const QString rel = QDir(raiz).relativeFilePath(f.filePath());
        // The link test must come first: isDir() and reading both follow links, so a link to a
        // folder would otherwise pass for a real one.
        r[rel] = f.isSymLink() ? "link:" + f.symLinkTarget().toUtf8() : f.isDir() ? QByteArray("<pasta>") : Le(f.filePath());
    }
    return r;
}

} // namespace

// Lets QTest carry the struct in a data column. It has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(TEntradaTeste)

class TstVltZip : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this before every test and again before every data row, so no row sees files of
    // another.
    void init();
    void compactaPasta();
    void pastaVazia();
    void compactaArquivo();
    void substituiExistentes();
    void destinoInvalido_data();
    void destinoInvalido();
    void nomesDasEntradas_data();
    void nomesDasEntradas();
    void recusados_data();
    void recusados();
    void ligacoesNoDestino();
    void limites();
    void arquivosDanificados_data();
    void arquivosDanificados();
    void emMemoria();
    void mutacoes();

private:
    // Owns the folder of the running test; replacing it deletes the former one with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Only builds the path, nothing is created. The name may have several levels, as in
    // "fundo/destino".
    QString Caminho(const QString& nome) const { return m_dir->filePath(nome); }
};

void TstVltZip::init() { m_dir = std::make_unique<QTemporaryDir>(); }

void TstVltZip::compactaPasta()
{
    // The trailing slash is deliberate input here; other tests give the folder without one.
    const QString pasta = Caminho(QStringLiteral("origem/"));
    Grava(pasta + QStringLiteral("1.frase"), "um");
    Grava(pasta + QStringLiteral("header.frase"), QByteArray(300, 'x'));
    Grava(pasta + QStringLiteral("ação.txt"), "acentos");
    Grava(pasta + QStringLiteral(".oculto"), "não vai");
    Grava(pasta + QStringLiteral("sub/dentro.txt"), "não vai");
    // A link to a file that is itself packed: if links were followed, the contents would appear a
    // second time as "atalho".
    QVERIFY(QFile::link(pasta + QStringLiteral("1.frase"), pasta + QStringLiteral("atalho")));

    const QString arquivo = Caminho(QStringLiteral("saida.zip"));
    QVERIFY(TVLTZip().CompactarDiretorio(pasta, arquivo));
    // The plain files, in the file system's order, under their bare names.
    QStringList esperado;
    // The filter lacks Hidden and asks for files only, so ".oculto", "sub" and the link drop out.
    // Unsorted keeps the order of the file system, which the archive must match.
    for (const QFileInfo& f : QDir(pasta).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Unsorted))
        esperado << f.fileName();
    // Guards the expectation itself: with an empty or wrong list the next comparison could agree
    // for the wrong reason.
    QCOMPARE(esperado.size(), 3);
    QCOMPARE(Entradas(arquivo), std::optional<QStringList>(esperado));

    const QString destino = Caminho(QStringLiteral("destino"));
    QVERIFY(TVLTZip().Descompactar(arquivo, destino));
    QCOMPARE(Conteudo(destino), (QMap<QString, QByteArray>{{QStringLiteral("1.frase"), "um"},
                                                          {QStringLiteral("header.frase"), QByteArray(300, 'x')},
                                                          {QStringLiteral("ação.txt"), "acentos"}}));
}

void TstVltZip::pastaVazia()
{
    const QString pasta = Caminho(QStringLiteral("vazia"));
    // A subfolder is not packed, so this source gives an archive with no entries although it isn't
    // empty.
    QDir().mkpath(pasta + QStringLiteral("/so-pasta"));
    const QString arquivo = Caminho(QStringLiteral("vazio.zip"));
    QVERIFY(TVLTZip().CompactarDiretorio(pasta, arquivo));
    // Only the end record, saying no entries.
    QCOMPARE(Le(arquivo), QByteArray("PK\x05\x06") + QByteArray(18, '\0'));
    const QString destino = Caminho(QStringLiteral("destino"));
    QVERIFY(TVLTZip().Descompactar(arquivo, destino));
    QVERIFY(Conteudo(destino).isEmpty());
    // With a comment too; a damaged end record is no archive.
    Grava(arquivo, QByteArray("PK\x05\x06") + QByteArray(16, '\0') + QByteArray("\x03\0abc", 5));
    // The two bytes after the first 20 give the comment length, low byte first: 3, and exactly
    // "abc" follows.
    QVERIFY(TVLTZip().Descompactar(arquivo, destino));
    // Here the length says 9 but only 3 bytes follow, so the record runs past the end of the file.
    Grava(arquivo, QByteArray("PK\x05\x06") + QByteArray(16, '\0') + QByteArray("\x09\0abc", 5));
    QVERIFY(!TVLTZip().Descompactar(arquivo, destino));
    // The right 22 bytes, but with disk number 1 instead of 0.
    Grava(arquivo, QByteArray("PK\x05\x06\x01") + QByteArray(17, '\0'));
    QVERIFY(!TVLTZip().Descompactar(arquivo, destino));
}

void TstVltZip::compactaArquivo()
{
    Grava(Caminho(QStringLiteral("texto.txt")), "conteúdo");
    const QString arquivo = Caminho(QStringLiteral("um.zip"));
    // The third argument alone names the entry; the name of the source file must not show up in
    // the archive.
    QVERIFY(TVLTZip().Compactar(Caminho(QStringLiteral("texto.txt")), arquivo, QStringLiteral("outro nome.txt")));
    QCOMPARE(Entradas(arquivo), std::optional<QStringList>(QStringList{QStringLiteral("outro nome.txt")}));
    QVERIFY(TVLTZip().Descompactar(arquivo, Caminho(QStringLiteral("d"))));
    QCOMPARE(Le(Caminho(QStringLiteral("d/outro nome.txt"))), QByteArray("conteúdo"));
}

void TstVltZip::substituiExistentes()
{
    const QString pasta = Caminho(QStringLiteral("origem"));
    Grava(pasta + QStringLiteral("/a.txt"), "novo");
    const QString arquivo = Caminho(QStringLiteral("a.zip"));
    Grava(arquivo, "um arquivo antigo qualquer");
    QVERIFY(TVLTZip().CompactarDiretorio(pasta, arquivo));
    QCOMPARE(Entradas(arquivo), std::optional<QStringList>(QStringList{QStringLiteral("a.txt")}));

    const QString destino = Caminho(QStringLiteral("destino"));
    // The old text has 20 bytes and the new one 4, so writing over it without truncating would
    // leave a visible tail.
    Grava(destino + QStringLiteral("/a.txt"), "velho, mais comprido");
    // Unpacking adds to a folder and doesn't empty it: files the archive doesn't name stay.
    Grava(destino + QStringLiteral("/outro.txt"), "fica");
    QVERIFY(TVLTZip().Descompactar(arquivo, destino));
    QCOMPARE(Conteudo(destino), (QMap<QString, QByteArray>{{QStringLiteral("a.txt"), "novo"},
                                                          {QStringLiteral("outro.txt"), "fica"}}));
}

// The first three rows have a good source and a bad target, the last two a bad source and a good
// target. Each side is thus refused on its own.
void TstVltZip::destinoInvalido_data()
{
    QTest::addColumn<QString>("origem");
    QTest::addColumn<QString>("arquivo");
    QTest::newRow("pasta do arquivo ausente") << "origem" << "nao/existe/x.zip";
    QTest::newRow("arquivo é uma pasta") << "origem" << "pasta-alvo";
    QTest::newRow("sistema de arquivos só de leitura") << "origem" << "/proc/pressoria-teste.zip";
    QTest::newRow("pasta de origem ausente") << "nenhuma" << "x.zip";
    QTest::newRow("origem é um arquivo") << "origem/a.txt" << "x.zip";
}

void TstVltZip::destinoInvalido()
{
    QFETCH(QString, origem);
    QFETCH(QString, arquivo);
    Grava(Caminho(QStringLiteral("origem/a.txt")), "a");
    QDir().mkpath(Caminho(QStringLiteral("pasta-alvo")));
    // Relative names go into the temporary folder; only the /proc row is absolute and is used as
    // it stands.
    const QString alvo = arquivo.startsWith(u'/') ? arquivo : Caminho(arquivo);
    // Taken after the setup, so the comparison below also catches a partial archive or a temporary
    // file left by the failed call.
    const auto antes = Conteudo(m_dir->path());
    QVERIFY(!TVLTZip().CompactarDiretorio(Caminho(origem), alvo));
    QCOMPARE(Conteudo(m_dir->path()), antes);
    QVERIFY(!QFile::exists(QStringLiteral("/proc/pressoria-teste.zip")));
    // One file the same way.
    QVERIFY(!TVLTZip().Compactar(Caminho(QStringLiteral("origem/nenhum.txt")), Caminho(QStringLiteral("y.zip")),
                                 QStringLiteral("y")));
    QVERIFY(!QFile::exists(Caminho(QStringLiteral("y.zip"))));
    // Unpacking onto a file or from a missing archive.
    QVERIFY(!TVLTZip().Descompactar(Caminho(QStringLiteral("nenhum.zip")), Caminho(QStringLiteral("d"))));
    QVERIFY(!TVLTZip().Descompactar(alvo, Caminho(QStringLiteral("origem/a.txt"))));
}

void TstVltZip::nomesDasEntradas_data()
{
    // Every name lands inside the destination folder.
    QTest::addColumn<TEntradaTeste>("entrada");
    // The expected path below the destination, with slashes; empty means that nothing may be
    // created.
    QTest::addColumn<QString>("local");
    QTest::newRow("pai") << TEntradaTeste{"../evil.txt", "x"} << "evil.txt";
    QTest::newRow("pais com barra invertida") << TEntradaTeste{"..\\..\\evil.txt", "x"} << "evil.txt";
    QTest::newRow("absoluto") << TEntradaTeste{"/abs/x.txt", "x"} << "abs/x.txt";
    // The parent parts are dropped, not resolved: resolving would climb out of the folder, while
    // dropping them leaves a/b.
    QTest::newRow("pai no meio") << TEntradaTeste{"a/../../b", "x"} << "a/b";
    QTest::newRow("unidade") << TEntradaTeste{"C:\\Windows\\x.txt", "x"} << "Windows/x.txt";
    // After the drive comes a parent part with no separator between them. Both have to go, which
    // leaves x.txt.
    QTest::newRow("unidade sem barra") << TEntradaTeste{"C:..\\x.txt", "x"} << "x.txt";
    QTest::newRow("pontos e barras repetidas") << TEntradaTeste{".//./d//e.txt", "x"} << "d/e.txt";
    QTest::newRow("subpasta") << TEntradaTeste{"sub/pasta/f.txt", "x"} << "sub/pasta/f.txt";
    QTest::newRow("pasta") << TEntradaTeste{"so/pasta/", {}, TTipoEntrada::Pasta} << "so/pasta";
    // Nothing is left of this folder's name, and that counts as success with nothing to do. A file
    // whose name vanishes is refused, see recusados_data.
    QTest::newRow("pasta acima") << TEntradaTeste{"../", {}, TTipoEntrada::Pasta} << "";
    QTest::newRow("utf-8 marcado") << TEntradaTeste{"a\xc3\xa7\xc3\xa3o.txt", "x", TTipoEntrada::Utf8}
                                   << QStringLiteral("ação.txt");
    // Without the UTF-8 flag the bytes are read as code page 1252: e7 is ç, e3 is ã and 80 is the
    // euro sign.
    QTest::newRow("página 1252") << TEntradaTeste{"a\xe7\xe3o \x80.txt", "x"} << QStringLiteral("ação €.txt");
}

void TstVltZip::nomesDasEntradas()
{
    QFETCH(TEntradaTeste, entrada);
    QFETCH(QString, local);
    // Two levels down, so a name that climbed one or two levels would still land inside the
    // temporary folder, where the last check counts it.
    const QString destino = Caminho(QStringLiteral("fundo/destino"));
    QDir().mkpath(destino);
    const QString arquivo = Caminho(QStringLiteral("x.zip"));
    MontaArquivo(arquivo, {entrada});
    QVERIFY(TVLTZip().Descompactar(arquivo, destino));
    QMap<QString, QByteArray> esperado;
    if (!local.isEmpty()) {
        // Adds each parent folder to the expectation: for "sub/pasta/f.txt" the loop gives "sub"
        // and then "sub/pasta", and the file itself follows.
        const QStringList partes = local.split(u'/');
        for (int i = 1; i < partes.size(); ++i)
            esperado[partes.mid(0, i).join(u'/')] = "<pasta>";
        esperado[local] = entrada.tipo == TTipoEntrada::Pasta ? QByteArray("<pasta>") : entrada.dados;
    }
    QCOMPARE(Conteudo(destino), esperado);
    // Nothing outside it.
    QCOMPARE(Conteudo(m_dir->path()).size(), esperado.size() + 3); // + x.zip, fundo, fundo/destino
}

void TstVltZip::recusados_data()
{
    QTest::addColumn<QList<TEntradaTeste>>("entradas");
    QTest::newRow("ligação simbólica")
        << QList<TEntradaTeste>{{"bom.txt", "x"}, {"ligacao", "/etc/passwd", TTipoEntrada::Link}};
    QTest::newRow("ligação com subida") << QList<TEntradaTeste>{{"../l", "../../..", TTipoEntrada::Link}};
    // The same cleaning as in nomesDasEntradas, but a file needs a name, so an empty result is an
    // error.
    QTest::newRow("nome vazio depois da limpeza") << QList<TEntradaTeste>{{"../..", "x"}};
    // The two orders of one conflict: "a" is first made as the parent folder of b.txt and then
    // wanted as a file, and in the next row the reverse.
    QTest::newRow("arquivo sobre pasta") << QList<TEntradaTeste>{{"a/b.txt", "x"}, {"a", "y"}};
    QTest::newRow("pasta sobre arquivo") << QList<TEntradaTeste>{{"a", "y"}, {"a/b.txt", "x"}};
    QTest::newRow("crc errado") << QList<TEntradaTeste>{{"bom.txt", "x"}, {"ruim.txt", "dados", TTipoEntrada::CrcErrado}};
}

void TstVltZip::recusados()
{
    QFETCH(QList<TEntradaTeste>, entradas);
    const QString destino = Caminho(QStringLiteral("fundo/destino"));
    // A file the archive names stays as it was when its entry fails.
    Grava(destino + QStringLiteral("/ruim.txt"), "antigo");
    const QString arquivo = Caminho(QStringLiteral("x.zip"));
    MontaArquivo(arquivo, entradas);
    QVERIFY(!TVLTZip().Descompactar(arquivo, destino));
    const auto conteudo = Conteudo(m_dir->path());
    QCOMPARE(conteudo.value(QStringLiteral("fundo/destino/ruim.txt")), QByteArray("antigo"));
    // One bad entry fails the whole call, but entries before it may already be unpacked. The loop
    // therefore accepts bom.txt and the like below "fundo", and forbids only links, stray places
    // and leftovers.
    for (auto it = conteudo.begin(); it != conteudo.end(); ++it) {
        QVERIFY2(!it.value().startsWith("link:"), qPrintable(it.key()));
        QVERIFY2(it.key() == QLatin1String("x.zip") || it.key().startsWith(QLatin1String("fundo")),
                 qPrintable(it.key()));
        // No half-written temporary file is left behind.
        QVERIFY2(QFileInfo(it.key()).fileName().count(u'.') <= 1, qPrintable(it.key()));
    }
}

void TstVltZip::ligacoesNoDestino()
{
    // Links already in the destination are never followed.
    const QString fora = Caminho(QStringLiteral("fora"));
    Grava(fora + QStringLiteral("/alvo.txt"), "intocado");
    const QString destino = Caminho(QStringLiteral("destino"));
    QDir().mkpath(destino);
    QVERIFY(QFile::link(fora, destino + QStringLiteral("/pasta")));
    QVERIFY(QFile::link(fora + QStringLiteral("/alvo.txt"), destino + QStringLiteral("/arquivo.txt")));
    const QString arquivo = Caminho(QStringLiteral("x.zip"));
    const auto antes = Conteudo(fora);
    // Three ways through a link: an existing file behind a linked folder, a new file behind it,
    // and a link as the final name. One snapshot of "fora", taken before them, covers all three.
    MontaArquivo(arquivo, {{"pasta/alvo.txt", "trocado"}});
    QVERIFY(!TVLTZip().Descompactar(arquivo, destino));
    MontaArquivo(arquivo, {{"pasta/novo.txt", "novo"}});
    QVERIFY(!TVLTZip().Descompactar(arquivo, destino));
    MontaArquivo(arquivo, {{"arquivo.txt", "trocado"}});
    QVERIFY(!TVLTZip().Descompactar(arquivo, destino));
    QCOMPARE(Conteudo(fora), antes);
}

void TstVltZip::limites()
{
    const QString arquivo = Caminho(QStringLiteral("x.zip"));
    const QString destino = Caminho(QStringLiteral("d"));
    // One entry over 16 MiB (it packs small): refused, and nothing of it stays.
    MontaArquivo(arquivo, {{"grande.bin", QByteArray(TLimitesZip::kPorEntrada + 1, '\0')}});
    QVERIFY(!TVLTZip().Descompactar(arquivo, destino));
    QVERIFY(Conteudo(destino).isEmpty());
    // The limit itself is allowed: exactly kPorEntrada bytes pass, one more is refused.
    MontaArquivo(arquivo, {{"limite.bin", QByteArray(TLimitesZip::kPorEntrada, '\0')}});
    QVERIFY(TVLTZip().Descompactar(arquivo, destino));
    QCOMPARE(QFileInfo(destino + QStringLiteral("/limite.bin")).size(), TLimitesZip::kPorEntrada);

    // Counts and the total, with small limits.
    TLimitesZip pequenos;
    // Set so that each archive below breaks just one limit. Each run unpacks into its own folder,
    // e1 to e5, so nothing carries over.
    pequenos.entradas = 3;
    pequenos.porEntrada = 100;
    pequenos.total = 250;
    MontaArquivo(arquivo, {{"1", "a"}, {"2", "b"}, {"3", "c"}});
    QVERIFY(TVLTZip(pequenos).Descompactar(arquivo, Caminho(QStringLiteral("e1"))));
    MontaArquivo(arquivo, {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}});
    QVERIFY(!TVLTZip(pequenos).Descompactar(arquivo, Caminho(QStringLiteral("e2"))));
    // Folders made count as entries.
    MontaArquivo(arquivo, {{"a/b/c/d", "a"}});
    // The archive has one entry, but a, b and c have to be made for it: three folders and a file
    // are 4, over the limit of 3.
    QVERIFY(!TVLTZip(pequenos).Descompactar(arquivo, Caminho(QStringLiteral("e3"))));
    // No entry is over 100 bytes and three entries are allowed, but 100 + 100 + 51 = 251 passes
    // the total of 250 by one byte. The third file must not stay behind.
    MontaArquivo(arquivo, {{"1", QByteArray(100, 'a')}, {"2", QByteArray(100, 'b')}, {"3", QByteArray(51, 'c')}});
    QVERIFY(!TVLTZip(pequenos).Descompactar(arquivo, Caminho(QStringLiteral("e4"))));
    QVERIFY(!QFile::exists(Caminho(QStringLiteral("e4/3"))));
    MontaArquivo(arquivo, {{"1", QByteArray(101, 'a')}});
    QVERIFY(!TVLTZip(pequenos).Descompactar(arquivo, Caminho(QStringLiteral("e5"))));
}

void TstVltZip::arquivosDanificados_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<bool>("valido");
    // Its own folder, because QTest asks for the data rows before it calls init, when m_dir isn't
    // yet the one for this test.
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("bom.zip"));
    MontaArquivo(caminho, {{"a.txt", QByteArray(5000, 'a')}, {"b.txt", "bbbbbbbbbbbbbbbbbbbbbbb"}});
    const QByteArray bom = Le(caminho);
    QTest::newRow("válido") << bom << true;
    QTest::newRow("vazio") << QByteArray() << false;
    QTest::newRow("texto") << QByteArray("isto não é um arquivo zip\n") << false;
    // The end record is 22 bytes without a comment, so losing 10 leaves it incomplete.
    QTest::newRow("cortado no fim") << bom.left(bom.size() - 10) << false;
    QTest::newRow("cortado no meio") << bom.left(bom.size() / 2) << false;
    // The first entry's compressed bytes damaged (its local header is 30 +
    // 5 bytes long).
    QByteArray dados = bom;
    // Bytes 40 to 49 lie past that 35-byte header. The XOR with a nonzero value changes every one
    // of them, while the headers and the directory stay intact.
    for (int i = 40; i < 50; ++i)
        dados[i] = char(dados[i] ^ 0x5a);
    QTest::newRow("dados comprimidos trocados") << dados << false;
}

void TstVltZip::arquivosDanificados()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(bool, valido);
    const QString arquivo = Caminho(QStringLiteral("x.zip"));
    Grava(arquivo, conteudo);
    QCOMPARE(TVLTZip().Descompactar(arquivo, Caminho(QStringLiteral("d"))), valido);
    // Read in memory: the same answer, and the entries whole.
    const auto memoria = TVLTZip().DescompactarEmMemoria(arquivo);
    // A failure gives no value at all, not a partial or empty hash, so a caller can tell it from
    // an archive without files.
    QCOMPARE(memoria.has_value(), valido);
    if (valido)
        QCOMPARE(*memoria, (QHash<QString, QByteArray>{{QStringLiteral("a.txt"), QByteArray(5000, 'a')},
                                                        {QStringLiteral("b.txt"), "bbbbbbbbbbbbbbbbbbbbbbb"}}));
}

void TstVltZip::emMemoria()
{
    // Names as unpacking would place them; folders are no entries; the
    // limits hold as on disk.
    const QString arquivo = Caminho(QStringLiteral("x.zip"));
    // Five entries, of which four are files. Their data adds up to 1 + 2 + 1 + 1 = 5 bytes, the
    // figures the limits below rest on.
    MontaArquivo(arquivo, {{"header.frase", "h"},
                           {"sub/", {}, TTipoEntrada::Pasta},
                           {"sub/1.frase", "um"},
                           {"../../fora.frase", "f"},
                           {"a\xc3\xa7\xc3\xa3o", "u", TTipoEntrada::Utf8}});
    const auto e = TVLTZip().DescompactarEmMemoria(arquivo);
    QVERIFY(e);
    QCOMPARE(*e, (QHash<QString, QByteArray>{{QStringLiteral("header.frase"), "h"},
                                             {QStringLiteral("sub/1.frase"), "um"},
                                             {QStringLiteral("fora.frase"), "f"},
                                             {QStringLiteral("ação"), "u"}}));
    TLimitesZip pequenos;
    pequenos.entradas = 4;
    // Only four files would come back, yet a limit of 4 refuses: the folder entry counts although
    // it isn't returned.
    QVERIFY(!TVLTZip(pequenos).DescompactarEmMemoria(arquivo));
    // Raised to the true count, so that only the total can cause the next refusal.
    pequenos.entradas = 5;
    pequenos.total = 4; // one byte short of the five
    QVERIFY(!TVLTZip(pequenos).DescompactarEmMemoria(arquivo));
    QVERIFY(!TVLTZip().DescompactarEmMemoria(Caminho(QStringLiteral("nenhum.zip"))));
}

void TstVltZip::mutacoes()
{
    // Mutated copies of a valid archive: never a crash, never a byte outside
    // the destination. PRESSORIA_MUTACOES sets a longer run.
    const int rodadas = qEnvironmentVariableIsSet("PRESSORIA_MUTACOES") ? qEnvironmentVariableIntValue("PRESSORIA_MUTACOES")
                                                                          : 150;
    const QString caminho = Caminho(QStringLiteral("bom.zip"));
    MontaArquivo(caminho, {{"header.frase", QByteArray(420, 'h')},
                           {"sub/", {}, TTipoEntrada::Pasta},
                           {"sub/1.frase", "{\\rtf1 texto}"},
                           {"2.frase", QByteArray(3000, 'z')},
                           {"a\xc3\xa7\xc3\xa3o", "u", TTipoEntrada::Utf8}});
    const QByteArray bom = Le(caminho);
    // A fixed seed gives the same mutations in every run, so the round number in a failure message
    // is enough to repeat it.
    QRandomGenerator gerador(20240611);
    const QString sandbox = Caminho(QStringLiteral("sandbox"));
    const QString arquivo = Caminho(QStringLiteral("mutado.zip"));
    int aceitos = 0;
    for (int i = 0; i < rodadas; ++i) {
        QByteArray dados = bom;
        // From 1 to 8 changes, since bounded() leaves out its upper end. Two may hit the same
        // byte.
        const int trocas = 1 + int(gerador.bounded(8));
        for (int t = 0; t < trocas; ++t) {
            const int pos = int(gerador.bounded(dados.size()));
            // A random byte, a single flipped bit, a dot or slash that can turn a name into a
            // climbing path, or 0xff, which makes lengths and offsets very large.
            switch (gerador.bounded(4)) {
            case 0: dados[pos] = char(gerador.bounded(256)); break;
            case 1: dados[pos] = char(dados[pos] ^ (1 << gerador.bounded(8))); break;
            case 2: dados[pos] = (gerador.bounded(2) ? '.' : '/'); break;
            default: dados[pos] = char(0xff); break;
            }
        }
        // About one round in ten also cuts the file, to any length from 0 up to one byte less than
        // whole.
        if (gerador.bounded(10) == 0)
            dados.truncate(int(gerador.bounded(dados.size())));
        Grava(arquivo, dados);
        // Emptied each round, so a stray file is reported in the round that made it.
        QDir(sandbox).removeRecursively();
        // Three levels below the sandbox, so a name that climbs up to three levels still lands
        // where Conteudo looks.
        const QString destino = sandbox + QStringLiteral("/a/b/destino");
        QDir().mkpath(destino);
        // Either answer is right for a single round, as a change may hit a byte that doesn't
        // matter; what counts is where files end up.
        aceitos += TVLTZip().Descompactar(arquivo, destino) ? 1 : 0;
        const auto tudo = Conteudo(sandbox);
        for (auto it = tudo.begin(); it != tudo.end(); ++it) {
            const QString& k = it.key();
            QVERIFY2(k == QLatin1String("a") || k == QLatin1String("a/b") || k.startsWith(QLatin1String("a/b/destino")),
                     qPrintable(QStringLiteral("rodada %1: %2").arg(i).arg(k)));
        }
    }
    // Some damage has to be noticed. This also needs at least one round: with PRESSORIA_MUTACOES
    // at 0 or not a number, 0 < 0 fails.
    QVERIFY(aceitos < rodadas);
}

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TstVltZip)
#include "tst_vltzip.moc"
