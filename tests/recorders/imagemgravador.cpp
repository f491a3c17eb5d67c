/*
 * Turns the text form of a recorder memory into 16-byte pages and can move its measurements to
 * another start page. Le splits each line into key and value and passes the value to Bytes, so
 * numbered pages and the two named blocks go through the same checks. Posicionada works on a copy,
 * so one loaded image can serve several layouts.
 */
#include "imagemgravador.h"

#include "ambiente.h"

#include <QFile>
#include <QRegularExpression>
#include <stdexcept>

abpm04::TPagina TImagemGravador::Bytes(const QString& texto)
{
    abpm04::TPagina p{};
    const QStringList partes = texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // p starts zeroed, so a shorter list leaves its last bytes at 0; a longer one would write past
    // the page.
    if (partes.size() > 16)
        throw std::runtime_error("mais de 16 bytes: " + texto.toStdString());
    for (int i = 0; i < partes.size(); ++i) {
        bool ok = false;
        const int v = partes[i].toInt(&ok, 16);
        if (!ok || v < 0 || v > 255)
            throw std::runtime_error("byte inválido: " + partes[i].toStdString());
        p[size_t(i)] = uint8_t(v);
    }
    return p;
}

TImagemGravador TImagemGravador::Le(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("imagem ausente: " + arquivo.toStdString());
    TImagemGravador img;
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
    for (QString linha : linhas) {
        linha = linha.section(u'#', 0, 0).trimmed();
        if (linha.isEmpty())
            continue;
        const QString chave = linha.section(u':', 0, 0).trimmed();
        const QString valor = linha.section(u':', 1).trimmed();
        if (chave == QStringLiteral("serie")) {
            img.serie = Bytes(valor);
        } else if (chave == QStringLiteral("sistema")) {
            img.sistema = Bytes(valor);
        } else {
            bool ok = false;
            const int p = chave.toInt(&ok);
            if (!ok || p < 0 || p >= int(img.paginas.size()))
                throw std::runtime_error("linha inválida: " + linha.toStdString());
            img.paginas[size_t(p)] = Bytes(valor);
        }
    }
    return img;
}

TImagemGravador TImagemGravador::LeDados(const QString& nome)
{
    return Le(PastaDadosTeste() + QStringLiteral("/recorders/") + nome);
}

TImagemGravador TImagemGravador::Posicionada(int primeira, int idPaciente, int idExame, int ano) const
{
    // With origem 20 and primeira 100, page 20 lands on page 100 and every later page moves by the
    // same 80.
    const int origem = paginas[0][1];
    TImagemGravador r = *this;
    // Pages 0 to 3 stay; the rest is cleared so nothing remains at the old position.
    for (size_t p = 4; p < r.paginas.size(); ++p)
        r.paginas[p] = abpm04::TPagina{};
    // Copies from this image, not from r, which was just cleared. Pages that would land past the
    // end or below page 4 are dropped.
    for (int p = origem; p < int(paginas.size()) && primeira + p - origem < int(r.paginas.size()); ++p)
        if (primeira + p - origem >= 4)
            r.paginas[size_t(primeira + p - origem)] = paginas[size_t(p)];
    r.paginas[0][1] = uint8_t(primeira);
    r.paginas[0][3] = uint8_t(qBound(0, paginas[0][3] + primeira - origem, 255));
    r.paginas[1] = abpm04::BlocoIdentificacao(idPaciente, idExame, datahora::CodificaData(ano, 1, 1));
    return r;
}
