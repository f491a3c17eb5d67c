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
    // Loaded and saved again, as the rich-edit control of the main program
    // would store it.
    QTextDocument doc;
    rtf::CarregaTexto(f.readAll(), doc);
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
