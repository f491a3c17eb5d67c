/*
 * Turns a recorder reading into dated measurements in an exam. SelecionaPacienteExame comes first,
 * since it opens the exam through a temporary TImportacaoGravador, and ImportaMedidas then hands
 * the readings to the same m_destino without checking that an exam is open. Both clear
 * m_textoFinal on entry, so it describes the latest call. Readings that cannot be dated go to the
 * log file and are counted rather than stopping the import.
 */
#include "recorders/kd5093importacao.h"

#include "platform/cp1252.h"
#include "platform/pastas.h"
#include "recorders/destinogravador.h"
#include "recorders/dialogosgravador.h"
#include "recorders/importacaogravador.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

using namespace kd5093;

namespace {
TTextosImportacao TextosKD5093()
{
    TTextosImportacao t;
    // The texts not set here keep the defaults of TTextosImportacao.
    t.fimNaoEncontrado = QStringLiteral("Paciente e/ou exame não encontrados.");
    t.fimSemEscolha = QStringLiteral("Leitura abortada.");
    t.fimCancelada = QStringLiteral("Leitura abortada.");
    return t;
}

// Pads with zeros to at least the given width: 10 with 2 digits gives 0A, and 120 with 4 gives
// 0078.
QString Hex(int valor, int digitos) { return QStringLiteral("%1").arg(valor, digitos, 16, QChar(u'0')).toUpper(); }

QString LogDataInvalida(const TInicioExame& i)
{
    return QStringLiteral("Exame não pode ser gravado por erro de conversão de data/hora:\n\t") +
           QStringLiteral("year: [%1]\n\t").arg(i.ano) + QStringLiteral("month: [%1]\n\t").arg(i.mes) +
           QStringLiteral("day: [%1]\n\t").arg(i.dia) + QStringLiteral("hour: [%1]\n\t").arg(i.hora) +
           QStringLiteral("minute: [%1]\n\t").arg(i.minuto) + QStringLiteral("seconds: [%1]\n\t").arg(i.segundo);
}

QString LogMedidaDescartada(int indice, const KD5093_MEDIDA& m)
{
    return QStringLiteral("Medida descartada por erro de conversão de data/hora:\n\t") +
           QStringLiteral("Indice da Medida: [%1]\n\t").arg(indice + 1) +
           QStringLiteral("            Hora: [#%1] Minuto: [#%2]\n\t").arg(Hex(m.Horas, 2), Hex(m.Minutos, 2)) +
           QStringLiteral("             PAS: [#%1]\n\t").arg(Hex(m.PAS, 4)) +
           QStringLiteral("             PAD: [#%1]\n\t").arg(Hex(m.PAD, 4)) +
           QStringLiteral("             PAM: [#%1]\n\t").arg(Hex(m.MAP, 4)) +
           QStringLiteral("              FP: [#%1]\n\t").arg(Hex(m.FC, 2)) +
           QStringLiteral("              PP: [#%1]\n\t").arg(Hex(uint8_t(m.PP), 2)) +
           QStringLiteral("            NOTA: [#%1]\n").arg(Hex(m.Flags, 2));
}
} // namespace

// No separator is added between the parts, so the folder text must already end with one.
QString kd5093::ArquivoLog() { return pastas::DadosCompartilhados() + QStringLiteral("Logs/CatchKD5093Errors.log"); }

void kd5093::GravaLog(const QString& texto)
{
    const QString arquivo = ArquivoLog();
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    f.write(cp1252::Codifica(texto + u'\n'));
}

TImportacaoKD5093::TImportacaoKD5093(TDestinoGravador* destino) : m_destino(destino) {}

bool TImportacaoKD5093::SelecionaPacienteExame(const TLeituraKD5093& leitura)
{
    m_textoFinal.clear();
    bool okPaciente = false, okExame = false;
    // toInt reports failure for empty text or text such as 12A, and one bad number is enough to
    // stop before any exam is looked up.
    const int idPaciente = PegaTextoIDPaciente(leitura.dados).toInt(&okPaciente);
    const int idExame = PegaTextoIDExame(leitura.dados).toInt(&okExame);
    if (!okPaciente || !okExame) {
        m_textoFinal = QStringLiteral("Erro na leitura do exame.");
        return false;
    }
    TImportacaoGravador importacao(m_destino, TextosKD5093());
    if (importacao.PreparaExame(idPaciente, idExame) != TImportacaoGravador::Pronto) {
        m_textoFinal = importacao.TextoFinal();
        return false;
    }
    return true;
}

bool TImportacaoKD5093::ImportaMedidas(const TLeituraKD5093& leitura, bool lerOndas)
{
    m_textoFinal.clear();
    m_descartadas = 0;
    if (!m_destino)
        throw std::logic_error("importação sem destino");
    const int n = QuantidadeMedidas(leitura.dados);
    // An empty recording ends here with TextoFinal still empty, unlike the bad-date case below.
    if (n == 0)
        return false;
    const TInicioExame inicio = PegaInicio(leitura.dados);
    // Checked before the loop because every reading's time is built on this start; nothing has
    // been added yet.
    if (!inicio.Valido()) {
        m_textoFinal = QStringLiteral("Erro na leitura dos dados do exame, inviabilizando sua leitura.");
        GravaLog(LogDataInvalida(inicio));
        return false;
    }
    GravaLog(QStringLiteral("Leitura de exame iniciada"));
    const TDateTime base = inicio.DataHora();
    int dias = 0;
    TDateTime anterior = 0;
    for (int i = 0; i < n; ++i) {
        KD5093_MEDIDA m;
        if (!PegaMedida(leitura.dados, leitura.ondas, i, m))
            continue;
        // A skipped reading leaves dias and anterior alone, so a bad time such as 24:10 cannot
        // shift the days of those after it.
        if (m.Horas > 23 || m.Minutos > 59) {
            GravaLog(LogMedidaDescartada(i, m));
            ++m_descartadas;
            continue;
        }
        TDateTime t = base + dias + datahora::CodificaHora(m.Horas, m.Minutos);
        // The records count hours from the start; a time before the one
        // before it has passed midnight of the recording.
        if (datahora::Arredonda9(t) < datahora::Arredonda9(anterior)) {
            ++dias;
            t += 1.0;
        }
        anterior = t;
        QByteArray onda;
        // The limit applies to the reading's index, not to how many waves were attached. When a
        // condition fails the reading is still added, with an empty wave.
        if (MedidaValida(m.Flags) && i < kMaximoOndasImportadas && lerOndas && !m.Onda.empty()) {
            // The record's bytes come first and the wave follows directly, copied into one array.
            onda = QByteArray(reinterpret_cast<const char*>(m.Registro.data()), qsizetype(m.Registro.size()));
            onda.append(reinterpret_cast<const char*>(m.Onda.data()), qsizetype(m.Onda.size()));
        }
        m_destino->AdicionaMedidaGravador(t, m.PAS, m.PAD, m.FC, m.MAP, m.PP, false, false, false,
                                          TextoDaMedida(m.Flags), QStringLiteral("M"), onda);
    }
    GravaLog(QStringLiteral("Leitura de exame finalizada"));
    // The kind number and the serial number are joined with nothing between them.
    m_destino->AjustaGravador(QString::number(GravadorKD5093) + leitura.numeroSerie);
    m_destino->AjustaFirmware(leitura.firmware);
    m_destino->TerminouLeituraGravador();
    // Recalculated last, once all readings are in and the download is closed. Discarded readings
    // do not change the result; PegaDescartadas tells how many there were.
    m_destino->RecalculaExame();
    m_textoFinal = QStringLiteral("As medidas foram importadas com sucesso.");
    return true;
}
