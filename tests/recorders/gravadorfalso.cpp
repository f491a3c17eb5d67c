/*
 * Acts as a recorder at the far end of a pseudo-terminal, on a thread of its own. Laco collects
 * bytes, TamanhoQuadro cuts them into frames, TrataQuadro builds the answer from the memory image
 * and Envia sends it at the pace of a 9600 line. Pages written by the program go into the same
 * image, so later reads and Pagina return them. Image, behaviour and records are shared with the
 * test thread under one mutex, which is not held while an answer is being sent.
 */
#include "gravadorfalso.h"

#include "recorders/abpm04protocolo.h"
#include "store/configuracao.h"

#include <termios.h>

using namespace abpm04;

namespace {
// About 1.04 ms for a byte, so an answer of 17 bytes takes about 17.7 ms.
constexpr double kSegundosPorByte = 10.0 / 9600.0; // start, 8 data and stop bits

QByteArray PaginaBytes(const TPagina& p) { return QByteArray(reinterpret_cast<const char*>(p.data()), 16); }

// Shorter input leaves the rest of the page at zero, and bytes after the sixteenth are ignored.
TPagina ParaPagina(const QByteArray& b)
{
    TPagina p{};
    for (int i = 0; i < 16 && i < b.size(); ++i)
        p[size_t(i)] = uint8_t(b[i]);
    return p;
}

// Length of the frame at the start of 'b': 0 when more bytes are needed,
// -1 when its first byte starts no frame. 'parado': the line went quiet.
int TamanhoQuadro(const QByteArray& b, bool parado)
{
    // On a quiet line the missing bytes will not come, so the first byte is given up and the
    // search goes on from the next one.
    const auto falta = [parado] { return parado ? -1 : 0; };
    if (b.startsWith('U')) {
        if (b.size() < kTamanhoDespertar)
            return falta();
        return b.startsWith(QuadroDespertar()) ? kTamanhoDespertar : -1;
    }
    if (b.size() < 2)
        return falta();
    const QByteArray cab = b.left(2);
    if (cab == "RY" || cab == "RD") {
        if (b.size() < 4)
            return falta();
        // The page number must fit in the last byte, so pages 0 to 255 are the ones accepted.
        if (b[2] != 0)
            return -1;
        const int p = uint8_t(b[3]);
        if (cab == "RY") {
            if (p == 0)
                return 4;
            if (p != 1)
                return -1;
            return b.size() < 5 ? falta() : 5;
        }
        // Pages 0 and 1 may be followed by one more zero byte, so only from page 2 on is a read
        // known to be complete at four bytes.
        if (p > 1)
            return 4;
        // "RD 00 00 00" reads the configuration, "RD 00 00" alone page 0.
        if (b.size() >= 5)
            return b[4] == 0 ? 5 : 4;
        return parado ? 4 : 0;
    }
    if (cab == "WY" || cab == "WR")
        return b.size() < kTamanhoEscrita ? falta() : kTamanhoEscrita;
    return -1;
}
} // namespace

TGravadorFalso::TGravadorFalso()
{
    m_imagem.serie = TImagemGravador::Bytes(QStringLiteral("00 00 00 00 00 00 00 00 00 00 00 00 12 34 56 00"));
    m_imagem.sistema = TImagemGravador::Bytes(QStringLiteral("24 03 07 01 15 30 00 02 03 10 11 12 13 14 15 16"));
    // Started last, when the image is already filled, since the thread may answer from it at once.
    m_thread = std::thread([this] { Laco(); });
}

TGravadorFalso::~TGravadorFalso()
{
    // Laco may be blocked in a read without a time limit. Para makes that read return LeuParado,
    // and without it the join would never end.
    m_pty.Para();
    if (m_thread.joinable())
        m_thread.join();
}

void TGravadorFalso::AjustaComportamento(const TComportamento& c)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_comp = c;
    // Refusals are counted afresh for each behaviour. The recorded frames are kept, so
    // responderQuadros counts from the creation of the recorder.
    m_wbDados = 0;
}

void TGravadorFalso::CarregaImagem(const TImagemGravador& imagem)
{
    std::lock_guard<std::mutex> l(m_mutex);
    // An image whose serial or system page is blank keeps the page the recorder already had.
    const TPagina serie = imagem.serie == TPagina{} ? m_imagem.serie : imagem.serie;
    const TPagina sistema = imagem.sistema == TPagina{} ? m_imagem.sistema : imagem.sistema;
    m_imagem = imagem;
    m_imagem.serie = serie;
    m_imagem.sistema = sistema;
}

void TGravadorFalso::AjustaPagina(int pagina, const TPagina& dados)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_imagem.paginas[size_t(pagina)] = dados;
}

TPagina TGravadorFalso::Pagina(int pagina) const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_imagem.paginas[size_t(pagina)];
}

void TGravadorFalso::AjustaIdentificacao(int idPaciente, int idExame, int ano)
{
    // The identification is kept in page 1. Only the year is a parameter, so the date passed is 1
    // January.
    AjustaPagina(1, BlocoIdentificacao(idPaciente, idExame, datahora::CodificaData(ano, 1, 1)));
}

QList<QByteArray> TGravadorFalso::Quadros() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_quadros;
}

int TGravadorFalso::ContaQuadros(const QByteArray& inicio) const
{
    std::lock_guard<std::mutex> l(m_mutex);
    int n = 0;
    for (const QByteArray& q : m_quadros)
        n += q.startsWith(inicio) ? 1 : 0;
    return n;
}

QByteArray TGravadorFalso::Relogio() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_relogio;
}

QStringList TGravadorFalso::ErrosTermios() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_errosTermios;
}

double TGravadorFalso::Duracao() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    // Runs from the start of the first wake-up frame to the end of the last answer sent, and is 0
    // before any wake-up.
    return m_primeiroDespertar < 0 ? 0 : m_ultimaResposta - m_primeiroDespertar;
}

// Called for each frame, so a wrong setting adds one entry per frame. It takes the mutex itself
// and must run before TrataQuadro locks it, as the mutex is not recursive.
void TGravadorFalso::VerificaTermios()
{
    termios t{};
    QString erro;
    if (!m_pty.Termios(t)) {
        erro = QStringLiteral("tcgetattr falhou");
    } else {
        if (cfgetospeed(&t) != B9600 || cfgetispeed(&t) != B9600)
            erro += QStringLiteral("velocidade não é 9600; ");
        if ((t.c_cflag & CSIZE) != CS8)
            erro += QStringLiteral("não são 8 bits; ");
        if (t.c_cflag & PARENB)
            erro += QStringLiteral("com paridade; ");
        if (t.c_cflag & CSTOPB)
            erro += QStringLiteral("dois bits de parada; ");
    }
    if (!erro.isEmpty()) {
        std::lock_guard<std::mutex> l(m_mutex);
        m_errosTermios << erro;
    }
}

void TGravadorFalso::Laco()
{
    QByteArray pendente;
    double inicio = -1;
    for (;;) {
        const bool vazio = pendente.isEmpty();
        // An incomplete frame waits at most 20 ms for the rest.
        const int r = m_pty.Le(pendente, vazio ? -1 : 20);
        if (r == TPseudoTerminal::LeuParado)
            break;
        if (r == TPseudoTerminal::LeuDesligado)
            continue;
        // The start time is taken only when the buffer was empty. Bytes that complete a frame must
        // not move it, or the answer would be timed from the middle of the request.
        if (r > 0 && vazio)
            inicio = m_pty.Agora();
        const bool parado = r == TPseudoTerminal::LeuNada;
        while (!pendente.isEmpty()) {
            const int n = TamanhoQuadro(pendente, parado);
            if (n == 0)
                break;
            if (n < 0) {
                // Drops a single byte and tries again, so noise before a frame costs the noise and
                // not the frame.
                pendente.remove(0, 1);
                continue;
            }
            const QByteArray quadro = pendente.left(n);
            pendente.remove(0, n);
            TrataQuadro(quadro, inicio);
            // A further frame already in the buffer has no arrival time of its own, so its clock
            // starts here.
            inicio = m_pty.Agora();
        }
    }
}

QByteArray TGravadorFalso::RespostaLeitura(const QByteArray& prefixo, const QByteArray& dados, int pagina)
{
    QByteArray r = dados;
    // The sum covers the request's first four bytes as well as the data, so an answer to another
    // page does not pass for this one just because its data adds up. Adding 1 always gives a wrong
    // sum, even when 255 wraps to 0.
    uint8_t soma = uint8_t(Calcula_Checksum(prefixo) + Calcula_Checksum(dados));
    if (m_comp.somasErradas || (pagina >= 0 && pagina == m_comp.somaErradaPagina))
        soma = uint8_t(soma + 1);
    r.append(char(soma));
    return r + m_comp.lixoFinal;
}

void TGravadorFalso::TrataQuadro(const QByteArray& quadro, double inicioSegundos)
{
    VerificaTermios();
    QList<QByteArray> partes;
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_quadros << quadro;
        if (quadro.startsWith('U') && m_primeiroDespertar < 0)
            m_primeiroDespertar = inicioSegundos;
        // The frame is already recorded, so tests can count requests that got no answer. With
        // responderQuadros at 3 the fourth frame is the first left unanswered; a negative value
        // sets no limit.
        if (m_comp.silencio || (m_comp.responderQuadros >= 0 && m_quadros.size() > m_comp.responderQuadros))
            return;
        QByteArray resposta;
        const QByteArray cab = quadro.left(2);
        if (quadro.startsWith('U')) {
            resposta = m_comp.byteEstranho ? QByteArray("\x07OK") : QByteArray("OK");
        } else if (cab == "RY") {
            if (quadro.size() == 4) {
                resposta = RespostaLeitura(quadro.left(4), PaginaBytes(m_imagem.sistema), -1);
            } else {
                // With serie16 the answer is 15 bytes and the sum, 16 in all instead of 17.
                const QByteArray serie = PaginaBytes(m_imagem.serie).left(m_comp.serie16 ? 15 : 16);
                resposta = RespostaLeitura(quadro.left(4), serie, -1);
            }
        } else if (cab == "RD") {
            const int p = uint8_t(quadro[3]);
            // The five-byte form passes -1, so somaErradaPagina = 0 spoils the plain read of page
            // 0 and leaves the longer one correct.
            resposta = RespostaLeitura(quadro.left(4), PaginaBytes(m_imagem.paginas[size_t(p)]), quadro.size() == 4 ? p : -1);
        } else if (cab == "WY" || cab == "WR") {
            const bool somaCerta = Calcula_Checksum(quadro.left(20)) == uint8_t(quadro[20]);
            const int p = uint8_t(quadro[3]);
            const int codigo = cab == "WY" ? ComandoDataHora
                               : p == 0    ? ComandoGravaConfiguracao
                               : p == 1    ? ComandoGravaIdentificacao
                                           : ComandoGravaPagina;
            // The page matters only for ordinary pages. With wbVezes at 2, the first two matching
            // writes get WB and the third is accepted. A write with a wrong sum is refused too,
            // but does not use up one of these unless it also matches.
            const bool recusa = codigo == m_comp.wbComando &&
                                (codigo != ComandoGravaPagina || p == m_comp.wbPagina) && m_wbDados < m_comp.wbVezes;
            if (!somaCerta || recusa) {
                if (recusa)
                    ++m_wbDados;
                resposta = "WB";
            } else {
                // The clock is the last six of the sixteen data bytes, 14 to 19 of the frame; a
                // page takes all of 4 to 19.
                if (cab == "WY")
                    m_relogio = quadro.mid(14, 6);
                else
                    m_imagem.paginas[size_t(p)] = ParaPagina(quadro.mid(4, 16));
                resposta = "WA";
            }
        }
        if (resposta.isEmpty())
            return;
        if (m_comp.divideRespostas) {
            // A full page answer is cut after ten bytes, a shorter one before its last byte: OK
            // goes out as O and K.
            const int corte = resposta.size() >= 17 ? 10 : resposta.size() - 1;
            partes << resposta.left(corte) << resposta.mid(corte);
        } else {
            partes << resposta;
        }
    }
    // Outside the lock, because Envia waits for the line and takes the same mutex at its end.
    Envia(partes, int(quadro.size()), inicioSegundos);
}

void TGravadorFalso::Envia(const QList<QByteArray>& partes, int bytesPedido, double inicioSegundos)
{
    // Counts the request and the answer so far, as both share the line. A request of 4 bytes and
    // an answer of 17 end about 21.9 ms after the start; if the answer is split at 10, the first
    // part goes out at about 14.6 ms.
    int bytes = bytesPedido;
    for (const QByteArray& parte : partes) {
        bytes += int(parte.size());
        if (!m_pty.EsperaAte(inicioSegundos + bytes * kSegundosPorByte) ||
            !m_pty.Escreve(parte.constData(), parte.size()))
            return;
    }
    std::lock_guard<std::mutex> l(m_mutex);
    m_ultimaResposta = m_pty.Agora();
}

// Leaves one model enabled, on this recorder's port, and turns off the diary printing.
void TGravadorFalso::HabilitaSozinho(TConfiguracao& c) const
{
    c.AjustaABPM04Habilitado(true);
    c.AjustaBlueBP05Habilitado(false);
    c.Ajusta58317Habilitado(false);
    c.AjustaKD5093Habilitado(false);
    c.AjustaImprimirDiarioMAPA(false);
    c.AjustaPortaComABPM04(Porta());
}
