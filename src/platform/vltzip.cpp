/*
 * Packs files into a ZIP archive and unpacks one with minizip, which reads and writes through
 * callbacks onto Qt devices. For packing, GravaArquivo streams a list of entries into a QSaveFile
 * and commits it only when every step succeeded. For unpacking, Extrai walks the archive and
 * ExtraiEntrada sends each file's bytes through CopiaDados to disk or, when TLeitura's memoria is
 * set, to a map. One TLeitura carries the running counts, so the limits hold for the archive as a
 * whole.
 */
#include "platform/vltzip.h"

#include "platform/cp1252.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringList>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

namespace {

constexpr qint64 kBloco = 64 * 1024;
constexpr unsigned long kFlagUtf8 = 0x800;    // general purpose bit 11
constexpr unsigned long kFlagCifrado = 0x1;   // bit 0: encrypted entry
constexpr unsigned long kAtributoPasta = 0x10; // MS-DOS folder attribute
constexpr int kSistemaUnix = 3, kSistemaMac = 19;

// The kit reads and writes through our devices: a QSaveFile replaces the
// target only when the archive is whole, and names travel as QString.
voidpf AbreDispositivo(voidpf opaque, const void* /*nome*/, int /*modo*/) { return opaque; }

uLong LeDispositivo(voidpf, voidpf fluxo, void* dados, uLong tamanho)
{
    const qint64 n = static_cast<QIODevice*>(fluxo)->read(static_cast<char*>(dados), qint64(tamanho));
    return n < 0 ? 0 : uLong(n);
}

uLong EscreveDispositivo(voidpf, voidpf fluxo, const void* dados, uLong tamanho)
{
    const qint64 n = static_cast<QIODevice*>(fluxo)->write(static_cast<const char*>(dados), qint64(tamanho));
    return n < 0 ? 0 : uLong(n);
}

ZPOS64_T PosicaoDispositivo(voidpf, voidpf fluxo)
{
    const qint64 p = static_cast<QIODevice*>(fluxo)->pos();
    return p < 0 ? ZPOS64_T(-1) : ZPOS64_T(p);
}

long PosicionaDispositivo(voidpf, voidpf fluxo, ZPOS64_T deslocamento, int origem)
{
    auto* d = static_cast<QFileDevice*>(fluxo);
    // With pos() at 100, SEEK_CUR and an offset of 2^64 - 30, the cast below gives -30 and the
    // target is 70; a target before the start is refused.
    qint64 base = 0;
    switch (origem) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = d->pos(); break;
    case ZLIB_FILEFUNC_SEEK_END: base = d->size(); break;
    default: return -1;
    }
    // The offset is unsigned; the kit passes negative moves wrapped around.
    const qint64 alvo = base + qint64(deslocamento);
    if (alvo < 0)
        return -1;
    return d->seek(alvo) ? 0 : -1;
}

// The device is closed by its owner (a QSaveFile must commit).
int FechaDispositivo(voidpf, voidpf) { return 0; }

int ErroDispositivo(voidpf, voidpf fluxo)
{
    return static_cast<QFileDevice*>(fluxo)->error() == QFileDevice::NoError ? 0 : 1;
}

// AbreDispositivo returns 'opaque' as the stream, so the file name handed to minizip is not used.
// The device must be open already and outlive the zip handle.
zlib_filefunc64_def FuncoesDispositivo(QFileDevice* dispositivo)
{
    zlib_filefunc64_def f{};
    f.zopen64_file = AbreDispositivo;
    f.zread_file = LeDispositivo;
    f.zwrite_file = EscreveDispositivo;
    f.ztell64_file = PosicaoDispositivo;
    f.zseek64_file = PosicionaDispositivo;
    f.zclose_file = FechaDispositivo;
    f.zerror_file = ErroDispositivo;
    f.opaque = dispositivo;
    return f;
}

// ---- Packing ---------------------------------------------------------------

struct TEntradaNova {
    QString origem;
    QString nome;
};

bool AcrescentaArquivo(zipFile zip, const TEntradaNova& entrada)
{
    QFile origem(entrada.origem);
    if (entrada.nome.isEmpty() || !origem.open(QIODevice::ReadOnly))
        return false;
    // Plain ASCII names go as they are; any other name as UTF-8, marked.
    bool ascii = true;
    for (QChar c : entrada.nome)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    const QByteArray nome = ascii ? entrada.nome.toLatin1() : entrada.nome.toUtf8();
    if (nome.contains('\0') || nome.size() > 0xffff)
        return false;

    zip_fileinfo info{};
    const QDateTime quando = QFileInfo(origem).lastModified();
    info.tmz_date.tm_sec = uInt(quando.time().second());
    info.tmz_date.tm_min = uInt(quando.time().minute());
    info.tmz_date.tm_hour = uInt(quando.time().hour());
    info.tmz_date.tm_mday = uInt(quando.date().day());
    // Months count from 0 here: March, month() 3, goes in as 2, while the year goes in whole.
    info.tmz_date.tm_mon = uInt(quando.date().month() - 1);
    info.tmz_date.tm_year = uInt(quando.date().year());
    // Sizes from 4294967295 bytes up do not fit the 32-bit fields, where that value is the zip64
    // mark. The choice is made now because the local header is written ahead of the data.
    const int zip64 = origem.size() >= qint64(0xffffffff) ? 1 : 0;
    if (zipOpenNewFileInZip4_64(zip, nome.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                                ascii ? 0 : kFlagUtf8, zip64) != ZIP_OK)
        return false;
    QByteArray bloco(kBloco, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        const qint64 n = origem.read(bloco.data(), bloco.size());
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (zipWriteInFileInZip(zip, bloco.constData(), unsigned(n)) != ZIP_OK) {
            ok = false;
            break;
        }
    }
    // The close stands on the left so that it runs after a failed read or write too.
    return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

bool GravaArquivo(const QString& arquivo, const QList<TEntradaNova>& entradas)
{
    if (arquivo.isEmpty())
        return false;
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly))
        return false;
    zlib_filefunc64_def io = FuncoesDispositivo(&saida);
    zipFile zip = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &io);
    if (!zip)
        return false;
    bool ok = true;
    for (const TEntradaNova& e : entradas) {
        if (!AcrescentaArquivo(zip, e)) {
            ok = false;
            break;
        }
    }
    // zipClose writes the central directory and frees the handle, so it runs even after a failed
    // entry and must come before commit().
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok) {
        saida.cancelWriting();
        return false;
    }
    return saida.commit();
}

// ---- Unpacking -------------------------------------------------------------

struct TLeitura {
    unzFile zip = nullptr;
    QString raiz;          // canonical destination folder
    TLimitesZip limites;
    int objetos = 0;       // entries and folders made
    qint64 total = 0;      // inflated bytes so far
    QByteArray bloco;
    // Entries read into memory, by their name's parts joined with "/";
    // null: written under 'raiz'.
    QHash<QString, QByteArray>* memoria = nullptr;
};

// Entries and folders made share this count: "a/b/c.txt" unpacked into an empty destination costs
// 3, one in Extrai and two in PreparaPastas. A limit of 3 still lets it through, since the limit
// itself is allowed.
bool Conta(TLeitura& l) { return ++l.objetos <= l.limites.entradas; }

bool DentroDaRaiz(const TLeitura& l, const QString& pasta)
{
    // The canonical path has links resolved and is empty for a path that does not exist. The slash
    // in the comparison keeps a root of "/d/out" from accepting "/d/outro".
    const QString c = QFileInfo(pasta).canonicalFilePath();
    return !c.isEmpty() && (c == l.raiz || c.startsWith(l.raiz + u'/'));
}

// The parts of a stored name that may be used: split on both separators,
// a drive prefix ("C:") dropped, and empty, "." and ".." parts left out.
QStringList PartesDoNome(const QString& nome)
{
    // A ".." is dropped, not applied: "C:\a\..\b.txt" gives the parts "a" and "b.txt", the first
    // part being empty once its prefix is gone.
    QStringList partes;
    QString parte;
    bool primeira = true;
    auto fecha = [&] {
        if (primeira && parte.size() >= 2 && parte[1] == u':' && parte[0].isLetter() && parte[0].unicode() < 128)
            parte.remove(0, 2);
        primeira = false;
        if (!parte.isEmpty() && parte != QLatin1String(".") && parte != QLatin1String(".."))
            partes << parte;
        parte.clear();
    };
    for (QChar c : nome) {
        if (c == u'/' || c == u'\\')
            fecha();
        else
            parte += c;
    }
    fecha();
    return partes;
}

// Walks (and makes) the folders of 'partes' under the destination. A link
// or a file on the way refuses the archive.
bool PreparaPastas(TLeitura& l, const QStringList& partes, QString& pasta)
{
    pasta = l.raiz;
    for (const QString& p : partes) {
        pasta += u'/' + p;
        const QFileInfo info(pasta);
        // The link test comes before exists(), which follows links and would take a broken one for
        // a missing folder.
        if (info.isSymLink())
            return false;
        if (info.exists()) {
            if (!info.isDir())
                return false;
            continue;
        }
        if (!Conta(l) || !QDir().mkdir(pasta))
            return false;
    }
    return DentroDaRaiz(l, pasta);
}

// The current entry's bytes into 'saida' (open), bounded by the limits and
// checked against the entry's size and CRC.
bool CopiaDados(TLeitura& l, const unz_file_info64& info, QIODevice& saida, bool ok)
{
    if (info.uncompressed_size > quint64(l.limites.porEntrada))
        return false;
    if (unzOpenCurrentFile(l.zip) != UNZ_OK)
        return false;
    qint64 tamanho = 0;
    uLong crc = crc32(0, nullptr, 0);
    while (ok) {
        const int n = unzReadCurrentFile(l.zip, l.bloco.data(), unsigned(l.bloco.size()));
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // The counts, not the header, bound what is written.
        tamanho += n;
        l.total += n;
        // Tested before the write, so a block that passes a limit is not written. At the default
        // 16 MiB an entry of 16777216 bytes passes and one byte more is refused.
        if (tamanho > l.limites.porEntrada || l.total > l.limites.total) {
            ok = false;
            break;
        }
        crc = crc32(crc, reinterpret_cast<const Bytef*>(l.bloco.constData()), uInt(n));
        ok = saida.write(l.bloco.constData(), n) == n;
    }
    // The kit stops early on a short deflate stream without a word: the
    // size and the CRC are checked here.
    ok = ok && quint64(tamanho) == info.uncompressed_size && crc == info.crc;
    return unzCloseCurrentFile(l.zip) == UNZ_OK && ok;
}

// An existing file at 'caminho' is replaced only by commit(), reached after CopiaDados has matched
// size and CRC. When the open fails, CopiaDados gets false and inflates nothing.
bool ExtraiDados(TLeitura& l, const unz_file_info64& info, const QString& caminho)
{
    QSaveFile saida(caminho);
    const bool aberta = saida.open(QIODevice::WriteOnly);
    if (!CopiaDados(l, info, saida, aberta)) {
        saida.cancelWriting();
        return false;
    }
    return saida.commit();
}

bool ExtraiParaMemoria(TLeitura& l, const unz_file_info64& info, const QStringList& partes)
{
    QByteArray dados;
    QBuffer saida(&dados);
    saida.open(QIODevice::WriteOnly);
    if (!CopiaDados(l, info, saida, true))
        return false;
    l.memoria->insert(partes.join(u'/'), dados);
    return true;
}

bool ExtraiEntrada(TLeitura& l)
{
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(l.zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    QByteArray bruto(qsizetype(info.size_filename), '\0');
    if (unzGetCurrentFileInfo64(l.zip, &info, bruto.data(), uLong(bruto.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // Entries are opened without a password, so an encrypted one refuses the archive.
    if (bruto.isEmpty() || bruto.contains('\0') || (info.flag & kFlagCifrado))
        return false;
    // The high byte of the version tells which system made the entry. For Unix and Mac the upper
    // 16 bits of the external attributes hold the file mode: 0xA1FF0000 gives 0120777, whose type
    // bits 0120000 mean a link, while a plain 0100644 gives 0100000.
    const int sistema = int(info.version >> 8);
    const uLong modo = (info.external_fa >> 16) & 0170000;
    if ((sistema == kSistemaUnix || sistema == kSistemaMac) && modo == 0120000)
        return false; // symbolic link

    const QString nome = (info.flag & kFlagUtf8) ? QString::fromUtf8(bruto) : cp1252::Decodifica(bruto);
    const QStringList partes = PartesDoNome(nome);
    // Besides a trailing separator, the MS-DOS folder attribute counts only with a size of 0; an
    // entry with that attribute and data is handled as a file.
    const bool ehPasta = bruto.endsWith('/') || bruto.endsWith('\\') ||
                         ((info.external_fa & kAtributoPasta) && info.uncompressed_size == 0);
    if (l.memoria) {
        // No folder is made: an entry stands for itself under its name.
        if (ehPasta)
            return true;
        return !partes.isEmpty() && ExtraiParaMemoria(l, info, partes);
    }
    QString pasta;
    if (ehPasta)
        return PreparaPastas(l, partes, pasta);
    // A file entry named ".." has no parts left and refuses the archive, whereas the folder entry
    // "../" passes above, standing for the destination itself.
    if (partes.isEmpty() || !PreparaPastas(l, partes.mid(0, partes.size() - 1), pasta))
        return false;
    const QString caminho = pasta + u'/' + partes.last();
    const QFileInfo destino(caminho);
    // A plain file here is replaced; a link is refused, since writing through it could land
    // outside the destination.
    if (destino.isSymLink() || destino.isDir())
        return false;
    return ExtraiDados(l, info, caminho);
}

// Stops at the first entry that fails and leaves the zip handle open for the caller to close.
bool Extrai(TLeitura& l)
{
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(l.zip, &global) != UNZ_OK)
        return false;
    if (global.number_entry == 0)
        return true;
    // Refused before anything is written. Conta is still needed in the loop because the folders
    // made also count.
    if (global.number_entry > quint64(l.limites.entradas))
        return false;
    int r = unzGoToFirstFile(l.zip);
    while (r == UNZ_OK) {
        if (!Conta(l) || !ExtraiEntrada(l))
            return false;
        r = unzGoToNextFile(l.zip);
    }
    return r == UNZ_END_OF_LIST_OF_FILE;
}

// An archive of no entries is its end record alone, at offset 0, where the
// kit's search for that record never looks.
bool EhArquivoVazio(QFile& arquivo)
{
    // The record has 22 bytes plus a comment of at most 65535, so 65558 bytes are enough to hold
    // it whole and show whether more follows.
    const QByteArray d = arquivo.seek(0) ? arquivo.read(0x10000 + 22) : QByteArray();
    if (d.size() < 22 || !d.startsWith("PK\x05\x06"))
        return false;
    // These bytes are the disk numbers, the entry counts and the directory's size and offset, all
    // 0 without entries.
    for (int i = 4; i < 20; ++i)
        if (d[i] != 0)
            return false;
    // The comment length is little-endian: bytes 05 00 mean 5, and the file must then have exactly
    // 27 bytes.
    const int comentario = (uchar(d[20]) | (uchar(d[21]) << 8));
    return d.size() == 22 + comentario && arquivo.atEnd();
}

} // namespace

bool TVLTZip::CompactarDiretorio(const QString& pasta, const QString& arquivo)
{
    try {
        QDir dir(pasta);
        // QDir takes an empty path as the current directory, so it is refused separately. A folder
        // without files still succeeds, with an archive of no entries.
        if (pasta.isEmpty() || !dir.exists())
            return false;
        QList<TEntradaNova> entradas;
        const QFileInfoList lista = dir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Unsorted);
        for (const QFileInfo& f : lista)
            entradas.append({f.filePath(), f.fileName()});
        return GravaArquivo(arquivo, entradas);
    } catch (...) {
        return false;
    }
}

bool TVLTZip::Compactar(const QString& origem, const QString& arquivo, const QString& nomeEntrada)
{
    try {
        return GravaArquivo(arquivo, {{origem, nomeEntrada}});
    } catch (...) {
        return false;
    }
}

std::optional<QHash<QString, QByteArray>> TVLTZip::DescompactarEmMemoria(const QString& arquivo)
{
    try {
        QFile entrada(arquivo);
        if (arquivo.isEmpty() || !entrada.open(QIODevice::ReadOnly))
            return std::nullopt;
        QHash<QString, QByteArray> entradas;
        TLeitura l;
        l.limites = m_limites;
        l.bloco.resize(kBloco);
        l.memoria = &entradas;
        zlib_filefunc64_def io = FuncoesDispositivo(&entrada);
        l.zip = unzOpen2_64("", &io);
        // An archive of no entries answers an empty map, unlike the null answer for a file that is
        // no archive.
        if (!l.zip)
            return EhArquivoVazio(entrada) ? std::optional(entradas) : std::nullopt;
        const bool ok = Extrai(l);
        if (unzClose(l.zip) != UNZ_OK || !ok)
            return std::nullopt;
        return entradas;
    } catch (...) {
        return std::nullopt;
    }
}

bool TVLTZip::Descompactar(const QString& arquivo, const QString& pasta)
{
    try {
        QFile entrada(arquivo);
        if (arquivo.isEmpty() || pasta.isEmpty() || !entrada.open(QIODevice::ReadOnly) || !QDir().mkpath(pasta))
            return false;
        TLeitura l;
        // Resolved after mkpath, since the canonical path of a missing folder is empty.
        l.raiz = QFileInfo(pasta).canonicalFilePath();
        l.limites = m_limites;
        l.bloco.resize(kBloco);
        if (l.raiz.isEmpty())
            return false;
        zlib_filefunc64_def io = FuncoesDispositivo(&entrada);
        l.zip = unzOpen2_64("", &io);
        if (!l.zip)
            return EhArquivoVazio(entrada);
        const bool ok = Extrai(l);
        return unzClose(l.zip) == UNZ_OK && ok;
    } catch (...) {
        return false;
    }
}
