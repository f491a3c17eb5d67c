#include "update_tool/frasesatualizacao.h"

#include "platform/cp1252.h"
#include "platform/rtf/rtf.h"

#include <QFile>
#include <QTextDocument>
#include <QtEndian>
#include <stdexcept>

namespace {

std::runtime_error Erro(const QString& texto) { return std::runtime_error(texto.toStdString()); }

// A title field: single-byte text ended by a zero byte.
QString LeTitulo(const char* campo)
{
    int n = 0;
    while (n < frases::kTamanhoTitulo && campo[n] != 0)
        ++n;
    return cp1252::Decodifica(QByteArray(campo, n));
}

} // namespace

namespace frases {

QList<TRegistroFrase> LeCabecalho(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Não foi possível abrir o arquivo %1.").arg(arquivo));
    const QByteArray dados = f.readAll();
    if (dados.size() < 4)
        throw Erro(QStringLiteral("O índice de frases %1 está vazio ou danificado.").arg(arquivo));
    const qint32 n = qFromLittleEndian<qint32>(dados.constData());
    // The whole index is checked before a record is used, so a damaged file
    // inserts nothing.
    if (n < 0 || qint64(n) * kTamanhoRegistro > dados.size() - 4)
        throw Erro(QStringLiteral("O índice de frases %1 está danificado: %2 registros anunciados.")
                       .arg(arquivo)
                       .arg(n));
    QList<TRegistroFrase> registros;
    registros.reserve(n);
    for (int i = 0; i < n; ++i) {
        const char* r = dados.constData() + 4 + qint64(i) * kTamanhoRegistro;
        TRegistroFrase reg;
        reg.TituloGrupo = LeTitulo(r);
        reg.TituloFrase = LeTitulo(r + kTamanhoTitulo);
        reg.Classificacao = qFromLittleEndian<qint32>(r + 2 * kTamanhoTitulo);
        reg.NumeroArquivo = qFromLittleEndian<qint32>(r + 2 * kTamanhoTitulo + 4);
        registros.append(reg);
    }
    return registros;
}

QByteArray LeTextoFrase(const QString& pasta, int numero)
{
    const QString caminho = pasta + QString::number(numero) + QStringLiteral(".frase");
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Não foi possível abrir o arquivo de frase %1.").arg(caminho));
    const QByteArray dados = f.readAll();
    // A file that is neither rich text nor plain text in code page 1252
    // (binary junk) is refused rather than stored as a phrase.
    if (!dados.startsWith("{\\rtf")) {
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
    // Loaded and saved again, as the rich-edit control of the main program
    // would store it.
    QTextDocument doc;
    rtf::CarregaTexto(dados, doc);
    return rtf::GravaRtf(doc);
}

bool EhFraseDipper(int numeroArquivo)
{
    switch (numeroArquivo) {
    case 4: case 6: case 7: case 8: case 9: case 16: case 17: case 18:
        return true;
    default:
        return false;
    }
}

} // namespace frases
