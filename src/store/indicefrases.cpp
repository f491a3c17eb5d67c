/*
 * Reads and writes the phrase index, a little-endian binary file with a four-byte count followed
 * by fixed-size records, and the numbered files that hold the phrase texts. Decoding and encoding
 * work on byte arrays and leave the disk to LeArquivo and GravaArquivo. Titles are checked before
 * they are encoded, because the copy into a field tests no length. On the database side, one
 * function inserts a record as a FRASES row and another raises the class's counter in BASEID to
 * the highest identifier stored.
 */
#include "store/indicefrases.h"

#include "platform/cp1252.h"
#include "platform/rtf/rtf.h"
#include "store/db/banco.h"

#include <QFile>
#include <QSaveFile>
#include <QTextDocument>
#include <QtEndian>

namespace {

std::runtime_error Erro(const QString& texto) { return std::runtime_error(texto.toStdString()); }

const QString kClasse = QStringLiteral("FRASES");
constexpr int kTentativas = 5;

// A title field: single-byte text ended by a zero byte, or all 100 bytes.
QString LeTitulo(const char* campo)
{
    int n = 0;
    while (n < frases::kTamanhoTitulo && campo[n] != 0)
        ++n;
    return cp1252::Decodifica(QByteArray(campo, n));
}

void EscreveTitulo(char* campo, const QString& titulo)
{
    // The closing zero is not written here: it comes from the zero-filled buffer that
    // CodificaCabecalho prepares, so the field must be blank beforehand.
    const QByteArray bytes = cp1252::Codifica(titulo);
    std::copy(bytes.begin(), bytes.end(), campo); // checked: at most 99 bytes, zero after
}

// Empty when the title fits its field, else what is wrong with it.
QString ProblemaTitulo(const QString& titulo)
{
    // Counting characters is enough to bound the bytes, because each character accepted below
    // takes one byte in code page 1252.
    if (titulo.size() > frases::kMaiorTitulo)
        return QStringLiteral("passa de %1 caracteres").arg(frases::kMaiorTitulo);
    for (QChar c : titulo) {
        // A zero byte would end the title early.
        if (c.unicode() == 0)
            return QStringLiteral("tem um caractere nulo, que o arquivo de frases não guarda");
        if (!cp1252::Representavel(c))
            return QStringLiteral("tem o caractere \"%1\", que o arquivo de frases não guarda").arg(c);
    }
    return QString();
}

// A title as a message shows it: control characters as "?".
QString Legivel(QString titulo)
{
    for (QChar& c : titulo)
        if (c.unicode() < 0x20)
            c = u'?';
    return titulo;
}

QByteArray LeArquivo(const QString& caminho, const QString& nome)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Não foi possível abrir o %1 %2.").arg(nome, caminho));
    const QByteArray dados = f.readAll();
    // readAll gives back whatever it got before a failure, so only the error state tells a cut
    // read from a short file.
    if (f.error() != QFileDevice::NoError)
        throw Erro(QStringLiteral("Não foi possível ler o %1 %2.").arg(nome, caminho));
    return dados;
}

void GravaArquivo(const QString& caminho, const QString& nome, const QByteArray& dados)
{
    // QSaveFile writes to a temporary file and replaces the target at commit. When any step fails,
    // the exception leaves the previous file as it was.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.commit())
        throw Erro(QStringLiteral("Não foi possível gravar o %1 %2.").arg(nome, caminho));
}

} // namespace

namespace frases {

QString NomeIndice() { return QStringLiteral("header.frase"); }

QString NomeArquivoFrase(int numero) { return QString::number(numero) + QStringLiteral(".frase"); }

QList<TRegistroFrase> DecodificaCabecalho(const QByteArray& dados)
{
    if (dados.size() < 4)
        throw Erro(QStringLiteral("O índice de frases está vazio ou danificado."));
    const qint32 n = qFromLittleEndian<qint32>(dados.constData());
    // The count must account for the whole file: 3 records need exactly 4 + 3 * kTamanhoRegistro
    // bytes, so both a cut file and trailing bytes are refused. The product is taken in 64 bits
    // because a damaged count could overflow an int, and passing this test keeps the reads below
    // inside the array.
    if (n < 0 || qint64(n) * kTamanhoRegistro != dados.size() - 4)
        throw Erro(QStringLiteral("O índice de frases está danificado: %1 registros anunciados em %2 bytes.")
                       .arg(n)
                       .arg(dados.size()));
    QList<TRegistroFrase> registros;
    registros.reserve(n);
    for (int i = 0; i < n; ++i) {
        const char* r = dados.constData() + 4 + qint64(i) * kTamanhoRegistro;
        TRegistroFrase reg;
        // With titles of 100 bytes, the group title starts at offset 0 of the record, the phrase
        // title at 100, Classificacao at 200 and NumeroArquivo at 204. CodificaCabecalho must keep
        // the same offsets.
        reg.TituloGrupo = LeTitulo(r);
        reg.TituloFrase = LeTitulo(r + kTamanhoTitulo);
        reg.Classificacao = qFromLittleEndian<qint32>(r + 2 * kTamanhoTitulo);
        reg.NumeroArquivo = qFromLittleEndian<qint32>(r + 2 * kTamanhoTitulo + 4);
        registros.append(reg);
    }
    return registros;
}

// Raises ETituloFrase for the first title that does not fit, the phrase's before the group's. A
// group title is reported together with its phrase, so that the record can be found among others
// of the same group.
void VerificaTitulos(const TRegistroFrase& registro)
{
    QString problema = ProblemaTitulo(registro.TituloFrase);
    if (!problema.isEmpty())
        throw ETituloFrase(
            QStringLiteral("O título da frase \"%1\" %2.").arg(Legivel(registro.TituloFrase), problema).toStdString());
    problema = ProblemaTitulo(registro.TituloGrupo);
    if (!problema.isEmpty())
        throw ETituloFrase(QStringLiteral("O título do grupo \"%1\" da frase \"%2\" %3.")
                               .arg(Legivel(registro.TituloGrupo), Legivel(registro.TituloFrase), problema)
                               .toStdString());
}

QByteArray CodificaCabecalho(const QList<TRegistroFrase>& registros)
{
    // The zero fill ends and pads each title, so no old memory reaches the file.
    QByteArray dados(4 + registros.size() * kTamanhoRegistro, '\0');
    qToLittleEndian<qint32>(qint32(registros.size()), dados.data());
    for (qsizetype i = 0; i < registros.size(); ++i) {
        const TRegistroFrase& reg = registros[i];
        VerificaTitulos(reg);
        char* r = dados.data() + 4 + i * kTamanhoRegistro;
        EscreveTitulo(r, reg.TituloGrupo);
        EscreveTitulo(r + kTamanhoTitulo, reg.TituloFrase);
        qToLittleEndian<qint32>(reg.Classificacao, r + 2 * kTamanhoTitulo);
        qToLittleEndian<qint32>(reg.NumeroArquivo, r + 2 * kTamanhoTitulo + 4);
    }
    return dados;
}

QList<TRegistroFrase> LeCabecalho(const QString& arquivo)
{
    return DecodificaCabecalho(LeArquivo(arquivo, QStringLiteral("arquivo")));
}

void GravaCabecalho(const QString& arquivo, const QList<TRegistroFrase>& registros)
{
    // The encoding runs before the file is opened, so a refused title leaves the existing index
    // untouched.
    GravaArquivo(arquivo, QStringLiteral("arquivo"), CodificaCabecalho(registros));
}

// Loads the stored text into a document and writes it out again, so plain text comes out as RTF
// too.
QByteArray TextoRtf(const QByteArray& armazenado)
{
    QTextDocument doc;
    rtf::CarregaTexto(armazenado, doc);
    return rtf::GravaRtf(doc);
}

QByteArray LeTextoFrase(const QString& pasta, int numero)
{
    // The folder is joined as given and must end with a separator: "frases/" and 12 make
    // "frases/12.frase".
    const QString caminho = pasta + NomeArquivoFrase(numero);
    return TextoDoArquivoFrase(LeArquivo(caminho, QStringLiteral("arquivo de frase")), caminho);
}

QByteArray TextoDoArquivoFrase(const QByteArray& dados, const QString& caminho)
{
    // A file that is neither rich text nor plain text in code page 1252
    // (binary junk) is refused rather than stored as a phrase.
    if (!dados.startsWith("{\\rtf")) {
        // Tab, line feed, carriage return and form feed are accepted as text; other control bytes
        // are not, nor are the five bytes to which code page 1252 assigns no character. The
        // position reported counts from zero, and an empty file passes.
        for (qsizetype i = 0; i < dados.size(); ++i) {
            const uchar c = uchar(dados[i]);
            const bool controle = (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7F;
            const bool indefinido = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
            if (controle || indefinido)
                throw Erro(QStringLiteral("O arquivo de frase %1 não é um texto RTF nem um texto em código de "
                                          "página 1252 (byte 0x%2 na posição %3).")
                               .arg(caminho)
                               .arg(c, 2, 16, QLatin1Char('0'))
                               .arg(i));
        }
    }
    return TextoRtf(dados);
}

void GravaTextoFrase(const QString& pasta, int numero, const QByteArray& armazenado)
{
    GravaArquivo(pasta + NomeArquivoFrase(numero), QStringLiteral("arquivo de frase"), TextoRtf(armazenado));
}

// Makes the counter at least the highest ID in FRASES and never lowers it: with a highest ID of
// 57, a counter of 40 becomes 57, while one of 60 matches no row in the UPDATE and stays.
void ElevaContador(db::TConexao& conexao)
{
    for (int tentativa = 1;; ++tentativa) {
        try {
            // Each attempt has its own transaction, passed to all three statements. An exception
            // destroys it uncommitted, which rolls it back before the next attempt; the fifth
            // failure goes to the caller, as does any other error at once.
            db::TTransacao t(conexao);
            db::TConsulta maior(conexao, QStringLiteral("SELECT MAX(ID) AS ID FROM FRASES"), &t);
            maior.Abre();
            // MAX over an empty table still returns one row, holding null, and the counter then
            // starts from 0.
            const qint64 id = maior.Campo(QStringLiteral("ID")).Nulo() ? 0 : maior.Campo(QStringLiteral("ID")).ComoInteiro();

            db::TConsulta existe(conexao, QStringLiteral("SELECT COUNT(*) AS N FROM BASEID WHERE CLASSE = :CLASSE"), &t);
            existe.Param(QStringLiteral("CLASSE")).AjustaTexto(kClasse);
            existe.Abre();
            const bool temLinha = existe.Campo(QStringLiteral("N")).ComoInteiro() > 0;
            db::TConsulta ajusta(conexao,
                                 temLinha ? QStringLiteral("UPDATE BASEID SET ID = :ID WHERE CLASSE = :CLASSE AND ID < :ID")
                                          : QStringLiteral("INSERT INTO BASEID (ID, CLASSE) VALUES (:ID, :CLASSE)"),
                                 &t);
            ajusta.Param(QStringLiteral("ID")).AjustaInteiro(id);
            ajusta.Param(QStringLiteral("CLASSE")).AjustaTexto(kClasse);
            ajusta.Executa();
            t.Confirma();
            return;
        } catch (const db::EBancoDeDados& e) {
            // Another station made the row or holds it: the next attempt
            // sees its work.
            if (!(e.ChaveDuplicada() || e.ConflitoDeAtualizacao()) || tentativa >= kTentativas)
                throw;
        }
    }
}

void InsereFrase(db::TConexao& conexao, db::TTransacao* transacao, const TRegistroFrase& registro, int id,
                 int idSuperGrupo, int idGrupo, const QByteArray& texto)
{
    db::TConsulta q(conexao,
                    QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO, TEXTO, CLASSIFICACAO) "
                                   "VALUES (:ID, :IDSUPERGRUPO, :IDGRUPO, :TITULO, :TEXTO, :CLASSIFICACAO)"),
                    transacao);
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    q.Param(QStringLiteral("IDSUPERGRUPO")).AjustaInteiro(idSuperGrupo);
    q.Param(QStringLiteral("IDGRUPO")).AjustaInteiro(idGrupo);
    // A negative idGrupo marks the row of a group itself: it takes the group title and the single
    // character "0" as its text, and 'texto' is ignored.
    q.Param(QStringLiteral("TITULO")).AjustaTexto(idGrupo < 0 ? registro.TituloGrupo : registro.TituloFrase);
    q.Param(QStringLiteral("TEXTO")).AjustaBytes(idGrupo < 0 ? QByteArray("0") : texto);
    q.Param(QStringLiteral("CLASSIFICACAO")).AjustaInteiro(registro.Classificacao);
    q.Executa();
}

} // namespace frases
