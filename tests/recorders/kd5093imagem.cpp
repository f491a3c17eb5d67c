/*
 * Builds a recorder memory from a text description. Le applies the lines in file order to a zeroed
 * data block, so a later line overwrites an earlier one. Only after the last line does it size the
 * wave area from the block count and fill it with synthetic waves from Onda, which lets the counts
 * and the wave lines come in any order. ComIdentificacao then rewrites the id texts in a copy.
 */
#include "kd5093imagem.h"

#include "ambiente.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <stdexcept>

using namespace kd5093;

namespace {
[[noreturn]] void Falha(const QString& arquivo, int linha, const QString& motivo)
{
    throw std::runtime_error(qPrintable(QStringLiteral("%1:%2: %3").arg(arquivo).arg(linha).arg(motivo)));
}

// Writes a text field of the programming block; inicio and fim are relative to that block, with
// fim exclusive. The field is cleared first, so a shorter id leaves no digits of the old one. Its
// last byte stays zero, so a field of 16 bytes holds at most 15 characters and a longer text is
// cut.
void PoeTexto(QByteArray& dados, int inicio, int fim, const QString& texto)
{
    for (int i = inicio; i < fim; ++i)
        dados[kInicioProgramacao + i] = 0;
    const QByteArray b = texto.toLatin1();
    for (int i = 0; i < b.size() && inicio + i < fim - 1; ++i)
        dados[kInicioProgramacao + inicio + i] = b[i];
}
} // namespace

QByteArray TImagemKD5093::Onda(int amostras)
{
    QByteArray onda(kTamanhoOnda, '\0');
    for (int k = 0; k < kAmostrasOnda; ++k) {
        uint16_t s = kSemAmostra;
        uint8_t pulso = 0;
        if (k < amostras) {
            // Falls in a straight line from 180 to 40 over the full length, whatever amostras is,
            // so a short wave is the beginning of the full one. The scale is 2048 units for 300
            // mmHg: the first sample is 1228.8, rounded to 1229.
            const double mmHg = 180.0 - 140.0 * k / (kAmostrasOnda - 1);
            s = uint16_t(std::lround(mmHg * 2048.0 / 300.0));
            // The envelope is 0 at the start and near 1 in the middle, so the pulse swings around
            // 40, between 10 and 70 at its widest, with a period of 30 samples.
            const double envelope = std::sin(M_PI * k / kAmostrasOnda);
            pulso = uint8_t(std::lround(40 + 30 * envelope * std::sin(2 * M_PI * k / 30.0)));
        }
        // Each pressure sample takes two bytes, low byte first; the pulse bytes follow after all
        // the pressures.
        onda[2 * k] = char(s & 0xFF);
        onda[2 * k + 1] = char(s >> 8);
        onda[2 * kAmostrasOnda + k] = char(pulso);
    }
    return onda;
}

TImagemKD5093 TImagemKD5093::Le(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(qPrintable(QStringLiteral("imagem ausente: ") + arquivo));
    TImagemKD5093 img;
    QByteArray& d = img.dados;
    // Sample counts wait here because the wave area does not exist until the whole file is read.
    QMap<int, int> amostras;
    int numero = 0;
    while (!f.atEnd()) {
        // Counted before blank and comment lines are skipped, so an error names the real line of
        // the file.
        ++numero;
        QString linha = QString::fromUtf8(f.readLine());
        linha = linha.section(u'#', 0, 0).trimmed();
        if (linha.isEmpty())
            continue;
        const QString chave = linha.section(u':', 0, 0).trimmed();
        const QString valor = linha.section(u':', 1).trimmed();
        const QStringList campos = valor.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        auto numeroDe = [&](const QString& t) {
            bool ok = false;
            // Base 0 follows the C prefixes: 0x10 is 16, but a leading zero means octal, so 010 is
            // 8.
            const int v = t.toInt(&ok, 0);
            if (!ok)
                Falha(arquivo, numero, QStringLiteral("número inválido: ") + t);
            return v;
        };
        if (chave == QLatin1String("blocos-onda")) {
            d[kBlocosOnda] = char(numeroDe(valor));
        } else if (chave == QLatin1String("ondas")) {
            d[kOndasArmazenadas] = char(numeroDe(valor));
        } else if (chave == QLatin1String("medidas")) {
            d[kQuantidadeMedidas] = char(numeroDe(valor));
        } else if (chave == QLatin1String("paciente")) {
            PoeTexto(d, kIdPaciente, kFimIdPaciente, valor);
        } else if (chave == QLatin1String("exame")) {
            PoeTexto(d, kIdExame, kFimIdExame, valor);
        } else if (chave == QLatin1String("inicio")) {
            const QDateTime t = QDateTime::fromString(valor, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            if (!t.isValid())
                Falha(arquivo, numero, QStringLiteral("data inválida"));
            const int p = kInicioProgramacao + kAnoInicio;
            d[p] = char(t.date().year() & 0xFF);
            d[p + 1] = char(t.date().year() >> 8);
            d[p + 2] = char(t.date().month());
            d[p + 3] = char(t.date().day());
            d[p + 4] = char(t.time().hour());
            d[p + 5] = char(t.time().minute());
            d[p + 6] = char(t.time().second());
        } else if (chave.startsWith(QLatin1String("medida "))) {
            // Skips the seven characters of "medida ". "3-5" fills records 3, 4 and 5 with the
            // same values, and "3" alone only that one.
            const QString faixa = chave.mid(7);
            const int de = numeroDe(faixa.section(u'-', 0, 0));
            const int ate = faixa.contains(u'-') ? numeroDe(faixa.section(u'-', 1)) : de;
            if (campos.size() != 11 || de < 0 || ate > 255 || de > ate)
                Falha(arquivo, numero, QStringLiteral("medida precisa de 11 campos"));
            for (int i = de; i <= ate; ++i) {
                const int r = kInicioRegistros + i * kTamanhoRegistro;
                // The first eight fields take one byte each; the last three take two, low byte
                // first, at offsets 8, 10 and 12. A value of 300 is stored as 2C 01.
                for (int c = 0; c < 8; ++c)
                    d[r + c] = char(numeroDe(campos[c]));
                for (int c = 0; c < 3; ++c) {
                    const int v = numeroDe(campos[8 + c]);
                    d[r + 8 + 2 * c] = char(v & 0xFF);
                    d[r + 9 + 2 * c] = char(v >> 8);
                }
            }
        } else if (chave.startsWith(QLatin1String("onda "))) {
            amostras[numeroDe(chave.mid(5))] = numeroDe(valor);
        } else {
            bool ok = false;
            // A key that matched nothing above is read as a hexadecimal offset, so "10" is byte
            // 16. The range check keeps the whole row inside the data block.
            const int inicio = chave.toInt(&ok, 16);
            if (!ok || inicio < 0 || inicio + campos.size() > kTamanhoDados)
                Falha(arquivo, numero, QStringLiteral("linha desconhecida"));
            for (int i = 0; i < campos.size(); ++i) {
                bool okByte = false;
                const int b = campos[i].toInt(&okByte, 16);
                if (!okByte || b < 0 || b > 255)
                    Falha(arquivo, numero, QStringLiteral("byte inválido: ") + campos[i]);
                d[inicio + i] = char(b);
            }
        }
    }
    // Read as unsigned because char may be signed: a count of 200 would otherwise come out as -56.
    const int blocos = uint8_t(d[kBlocosOnda]);
    const int guardadas = uint8_t(d[kOndasArmazenadas]);
    img.ondas = QByteArray(blocos * kTamanhoBloco, '\0');
    // Only waves that fit whole in the area are written, even if the stored count is higher. A
    // wave without its own line gets all its samples.
    for (int i = 0; i < guardadas && (i + 1) * kTamanhoOnda <= img.ondas.size(); ++i)
        img.ondas.replace(i * kTamanhoOnda, kTamanhoOnda, Onda(amostras.value(i, kAmostrasOnda)));
    return img;
}

TImagemKD5093 TImagemKD5093::LeDados(const QString& nome)
{
    return Le(PastaDadosTeste() + QStringLiteral("/recorders/") + nome);
}

TImagemKD5093 TImagemKD5093::ComIdentificacao(int idPaciente, int idExame) const
{
    TImagemKD5093 img = *this;
    PoeTexto(img.dados, kIdPaciente, kFimIdPaciente, QString::number(idPaciente));
    PoeTexto(img.dados, kIdExame, kFimIdExame, QString::number(idExame));
    return img;
}
