/*
 * Converts between the recorder's 16-byte blocks and the program's values, working only on the
 * arguments given. GeraPaginasAgenda packs planned times into pages of three five-byte entries,
 * with a month marker ahead of each change of month. DecodificaPaginas reads the same layout back,
 * carrying year and month from a marker to the entries behind it. BlocoConfiguracao is tied to it
 * by bytes 1 and 3, whose difference separates scheduled pages from manual ones.
 */
#include "recorders/abpm04memoria.h"

#include "recorders/abpm04protocolo.h"

#include <QDate>
#include <cmath>
#include <stdexcept>

namespace abpm04 {

const QString kNotaMedidaManual = QStringLiteral("EVENTO - Medida manual");

namespace {
// Stays in 0..3 for negative input, where % alone would give a negative rest: -1 gives 3.
int Mod4(int v) { return ((v % 4) + 4) % 4; }
} // namespace

// Keeps the last two decimal digits and puts one in each half byte: 2024 becomes 24, then 0x24.
uint8_t ParaBCD(int valor)
{
    valor = ((valor % 100) + 100) % 100;
    return uint8_t((valor / 10) << 4 | (valor % 10));
}

int DeBCD(uint8_t valor) { return (valor >> 4) * 10 + (valor & 0x0F); }

void ConverteDateTimeParaDateTimeMonitor(int dia, int hora, int minuto, uint8_t& alto, uint8_t& baixo)
{
    // Five bits of day, five of hour, six of minute: day 15 at 14:30 is 15*2048 + 14*64 + 30 =
    // 31646, or 0x7B 0x9E. A day of 1 or more makes the high byte nonzero, which tells an entry
    // from a marker or an empty slot.
    const unsigned palavra = unsigned(dia * 2048 + hora * 64 + minuto) & 0xFFFFu;
    alto = uint8_t(palavra >> 8);
    baixo = uint8_t(palavra & 0xFF);
}

// Arbitrary bytes can give an hour up to 31 and a minute up to 63, so the caller has to check the
// ranges.
void ConverteDateTimeMonitorParaDateTime(int alto, int baixo, int& dia, int& hora, int& minuto)
{
    const int palavra = (alto & 0xFF) << 8 | (baixo & 0xFF);
    dia = palavra / 2048;
    hora = (palavra / 64) % 32;
    minuto = palavra % 64;
}

// Only the year modulo 4 is kept: March 2025 gives 1 << 4 | 3 = 0x13. Years four apart look the
// same, so the decoder needs a base year.
int ConverteAnoMesMedida(int ano, int mes) { return Mod4(ano) << 4 | (mes & 0x0F); }

void ConverteAnoMesMonitor(int marcador, int& topo, int& anoMod4, int& mes)
{
    topo = (marcador >> 6) & 0x03;
    anoMod4 = (marcador >> 4) & 0x03;
    mes = marcador & 0x0F;
}

void FormataDadosPressoricos(int pad, int pp, int pulso, int& pas, int& diastolica, int& frequencia)
{
    pas = pad + pp;
    diastolica = pad;
    frequencia = pulso;
}

QByteArray FormataAnoParaMonitor(TDateTime agora)
{
    const QDateTime dt = datahora::ParaQDateTime(agora);
    QByteArray b;
    b.append(char(ParaBCD(Mod4(dt.date().year()))));
    b.append(char(ParaBCD(dt.date().month())));
    b.append(char(ParaBCD(dt.date().day())));
    b.append(char(ParaBCD(dt.time().hour())));
    b.append(char(ParaBCD(dt.time().minute())));
    b.append(char(ParaBCD(dt.time().second())));
    return b;
}

int PaginasDaAgenda(int n) { return n / 3 + 3; }

std::vector<TPagina> GeraPaginasAgenda(std::span<const TMedidaAgendada> lista, int n)
{
    if (n < 0 || n > kMaximoAgenda || size_t(n) > lista.size())
        throw std::invalid_argument(
            QStringLiteral("A agenda tem %1 medidas; o gravador aceita de 0 a %2.").arg(n).arg(kMaximoAgenda).toStdString());
    std::vector<TPagina> paginas(kPaginasAgenda, TPagina{});
    int mesAtual = 0;
    int i = 0;
    // A month change spends a slot on the marker and leaves i alone, so the same entry is tried
    // again in the next slot. Two entries in March and one in April give marker, entry, entry,
    // then marker, entry, zeros.
    for (TPagina& pagina : paginas) {
        pagina[0] = 0;
        for (int e = 0; e < 3; ++e) {
            uint8_t* entrada = pagina.data() + 1 + 5 * e;
            if (i >= n)
                continue; // five zero bytes
            const QDate data = datahora::ParaQDate(lista[size_t(i)].DataHora);
            if (data.month() == mesAtual) {
                const TMedidaAgendada& m = lista[size_t(i)];
                // The marker comes from DataHora but the entry from Dia, Hora and Minuto, so the
                // caller must keep them in agreement.
                ConverteDateTimeParaDateTimeMonitor(m.Dia, m.Hora, m.Minuto, entrada[0], entrada[1]);
                ++i;
            } else {
                // The entry goes into the next slot, behind its month's marker.
                mesAtual = data.month();
                entrada[3] = uint8_t(ConverteAnoMesMedida(data.year(), data.month()));
            }
        }
    }
    return paginas;
}

TPagina BlocoIdentificacao(int idPaciente, int idExame, TDateTime inicio)
{
    if (idPaciente < 0 || idPaciente > kMaiorIdentificador || idExame < 0 || idExame > kMaiorIdentificador)
        throw std::out_of_range("O número do paciente ou do exame é grande demais para este gravador.");
    const QString ano = datahora::ParaQDate(inicio).toString(QStringLiteral("yyyy"));
    // Patient 1234 and exam 7 give "0004D2X000007W", 14 characters.
    const QByteArray texto = QStringLiteral("%1X%2W")
                                 .arg(idPaciente, 6, 16, QLatin1Char('0'))
                                 .arg(idExame, 6, 16, QLatin1Char('0'))
                                 .toUpper()
                                 .toLatin1();
    TPagina bloco{};
    for (int i = 0; i < 14; ++i)
        bloco[size_t(i)] = uint8_t(texto[i]);
    // The year's digits read as hexadecimal: 2024 -> 0x20, 0x24.
    bool ok1 = false, ok2 = false;
    bloco[14] = uint8_t(ano.left(2).toInt(&ok1, 16));
    bloco[15] = uint8_t(ano.right(2).toInt(&ok2, 16));
    return bloco;
}

TIdentificacaoLida LeBlocoIdentificacao(const TPagina& bloco)
{
    TIdentificacaoLida id;
    QString texto;
    for (int i = 0; i < 14; ++i)
        texto.append(QChar(bloco[size_t(i)]));
    const qsizetype x = texto.indexOf(u'X');
    const QString paciente = x < 0 ? texto : texto.left(x);
    QString exame;
    if (x >= 0) {
        for (const QChar c : texto.mid(x + 1))
            if (c.toUpper() != u'X' && c.toUpper() != u'W')
                exame.append(c);
    }
    id.ano = QString::asprintf("%02X%02X", bloco[14], bloco[15]);
    try {
        // Both numbers are converted before either field is set, so one bad half gives "0" for
        // both.
        const int p = HexToInt(paciente);
        const int e = HexToInt(exame);
        id.paciente = QString::number(p);
        id.exame = QString::number(e);
    } catch (const std::invalid_argument&) {
        id.paciente = id.exame = QStringLiteral("0");
    }
    return id;
}

TPagina BlocoConfiguracao(const TPagina& lido, int paginasAgenda, bool mostraMedidas, int pressaoMaximaMmHg,
                          int tipoManguito)
{
    // Starts from the block read, so the bytes not set here keep their values.
    TPagina b = lido;
    b[1] = uint8_t(kPrimeiraPaginaMedidas);
    // With 6 schedule pages this lies 6 above byte 1, and the decoder takes page index 6 onwards
    // as manual readings.
    b[3] = uint8_t(qBound(0, kPrimeiraPaginaMedidas + paginasAgenda, 255));
    b[4] = mostraMedidas ? 1 : 0;
    b[6] = uint8_t(qBound(0, tipoManguito, 255));
    // Held in a byte: a low setting never wraps to a large pressure.
    b[7] = uint8_t(qBound(0, pressaoMaximaMmHg - 50, 255));
    return b;
}

QString NumeroSerie(const uint8_t* bloco16) { return QString::asprintf("%02X%02X%02X", bloco16[12], bloco16[13], bloco16[14]); }

std::array<int, 16> DadosSistema(const uint8_t* bloco16)
{
    std::array<int, 16> d{};
    for (int i = 0; i < 16; ++i) {
        // These four bytes are plain binary, the others BCD: 0x25 is 37 here and 25 there.
        const bool simples = i == 2 || i == 3 || i == 7 || i == 8;
        d[size_t(i)] = simples ? bloco16[i] : DeBCD(bloco16[i]);
    }
    return d;
}

QString NotaErro(int codigo)
{
    switch (codigo) {
    case 1: return QStringLiteral("ERRO - Falha na leitura da medida");
    case 3: return QStringLiteral("ERRO - Bateria fraca");
    case 8: return QStringLiteral("ERRO - Limite máximo pressão excedido");
    case 9: return QStringLiteral("ERRO - Distúrbio temporário");
    case 49: return QStringLiteral("ERRO - Braçadeira não conectada");
    case 51: return QStringLiteral("ERRO - Braçadeira frouxa ou vazando");
    case 144: return QStringLiteral("ERRO - Erro de hardware");
    default: return QStringLiteral("ERRO - Desculpe, erro não conhecido.");
    }
}

QString NotaEvento(int codigo)
{
    switch (codigo) {
    case 2: return QStringLiteral("EVENTO - Alterado para modo Noturno");
    case 3: return QStringLiteral("EVENTO - Alterado para modo Diurno");
    case 4: return QStringLiteral("EVENTO - Botão OFF pressionado");
    case 5: return QStringLiteral("EVENTO - Botão ON pressionado");
    case 7: return QStringLiteral("EVENTO - Troca de Baterias");
    case 255: return QStringLiteral("EVENTO - Botão de evento pressionado");
    default: return QStringLiteral("EVENTO - Desconhecido");
    }
}

TDecodificacao DecodificaPaginas(std::span<const TPagina> paginas, int anoBase, int byte1, int byte3, int anoAtual)
{
    TDecodificacao r;
    const int referencia = Mod4(anoBase);
    // Year and month last from one marker to the next, across pages too, so the pages must come in
    // reading order. Entries before the first marker count as January of the base year.
    int ano = anoBase;
    int mes = 1;
    const int inicioManual = byte3 - byte1;
    for (size_t k = 0; k < paginas.size(); ++k) {
        for (int e = 0; e < 3; ++e) {
            const uint8_t* en = paginas[k].data() + 1 + 5 * e;
            const int e0 = en[0], e1 = en[1], e2 = en[2], e3 = en[3], e4 = en[4];
            if (e0 == 0 && e2 == 0 && e3 != 0) {
                int topo, anoMod4, mesMarcador;
                ConverteAnoMesMonitor(e3, topo, anoMod4, mesMarcador);
                mes = mesMarcador;
                // A marker of the running year keeps it; one a year before
                // or after moves it; anything else falls back to the clock.
                if (anoMod4 != referencia && anoMod4 != Mod4(ano)) {
                    // From 2024, a marker of 1 moves to 2025 and 3 goes back to 2023; 2 could lie
                    // either way, so the current year is taken.
                    if (anoMod4 == Mod4(ano - 1))
                        ano = ano - 1;
                    else if (anoMod4 == Mod4(ano + 1))
                        ano = ano + 1;
                    else
                        ano = anoAtual;
                }
                continue;
            }
            // Also skips a scheduled entry without a result: GeraPaginasAgenda fills only its time
            // and leaves byte 2 zero.
            if (e0 == 0 || e2 == 0)
                continue;
            // Bytes 3 and 4 tell the kinds apart: both set is a measurement, only 4 an error,
            // neither an event. Only byte 3 set fits none and is skipped.
            enum { Medida, Erro, Evento, Nada } tipo = Nada;
            if (e3 != 0 && e4 != 0)
                tipo = Medida;
            else if (e3 == 0 && e4 != 0)
                tipo = Erro;
            else if (e3 == 0 && e4 == 0)
                tipo = Evento;
            if (tipo == Nada)
                continue;
            int dia, hora, minuto;
            ConverteDateTimeMonitorParaDateTime(e0, e1, dia, hora, minuto);
            if (mes < 1 || mes > 12 || !QDate::isValid(ano, mes, dia) || hora > 23 || minuto > 59) {
                ++r.dataInvalida;
                continue;
            }
            TRegistroLido reg;
            reg.pagina = int(k);
            reg.dataHora = datahora::CodificaData(ano, mes, dia) + datahora::CodificaHora(hora, minuto);
            if (tipo == Medida) {
                int pas, pad, pulso;
                FormataDadosPressoricos(e2, e3, e4, pas, pad, pulso);
                reg.pas = pas;
                reg.pad = pad;
                reg.pulso = pulso;
                reg.pp = pas - pad;
                // Diastolic plus a third of the pulse pressure, rounded to nearest: 120/80 gives
                // 93.33, so 93.
                reg.pam = int(std::floor(pad + (pas - pad) / 3.0 + 0.5));
                if (int(k) >= inicioManual)
                    reg.nota = kNotaMedidaManual;
                reg.tipo = QStringLiteral("M");
            } else if (tipo == Erro) {
                // An error has its code in byte 4, an event in byte 2. Errors share type "M" with
                // measurements, so the note sets them apart.
                reg.nota = NotaErro(e4);
                reg.tipo = QStringLiteral("M");
            } else {
                reg.nota = NotaEvento(e2);
                reg.tipo = QStringLiteral("E");
            }
            r.registros.push_back(reg);
        }
    }
    return r;
}

} // namespace abpm04
