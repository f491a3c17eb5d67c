/*
 * Readies an exam to receive a download and passes the readings on to the destination.
 * PreparaExame finds and opens the exam and clears earlier readings once the user agrees;
 * AdicionaMedida then forwards each reading. PreparaExame has to come first and answer Pronto,
 * because it is what checks m_destino. When it returns anything else, m_textoFinal holds the
 * closing text.
 */
#include "recorders/importacaogravador.h"

#include "platform/mensagens.h"
#include "recorders/destinogravador.h"
#include "store/datamodule.h"
#include "store/solvira.h"

#include <stdexcept>

TImportacaoGravador::TImportacaoGravador(TDestinoGravador* destino, TTextosImportacao textos)
    : m_destino(destino), m_textos(std::move(textos))
{
}

bool TImportacaoGravador::ExameExiste(int idPaciente, int idExame)
{
    if (!pDataModule)
        throw std::runtime_error("Não há conexão com a base de dados.");
    const int tipo = pSolvira ? pSolvira->PegaTipoExameAtual() : 0;
    pDataModule->SelecionaDadosRelatorio(idPaciente, idExame, tipo, 0);
    // Taken between the two selections, so the answer reflects the call ending in 0. Both the
    // patient and the exam must have been found.
    const bool existe = !pDataModule->pSQLSelecionaPaciente.Vazio() && !pDataModule->pSQLSelecionaExame.Vazio();
    pDataModule->SelecionaDadosRelatorio(idPaciente, idExame, tipo, 1);
    return existe;
}

TImportacaoGravador::TResultado TImportacaoGravador::PreparaExame(int idPaciente, int idExame)
{
    m_textoFinal.clear();
    m_idPaciente = idPaciente;
    m_idExame = idExame;
    if (!m_destino)
        throw std::logic_error("importação sem destino");
    if (!ExameExiste(idPaciente, idExame)) {
        const int resposta = MostraMensagem(m_textos.perguntaNaoEncontrado, m_textos.tituloNaoEncontrado,
                                            TIconeMensagem::Pergunta, BotaoSim | BotaoNao);
        int p = 0, e = 0;
        // Any answer other than yes, whatever closed the question, ends the import.
        if (resposta != BotaoSim) {
            m_textoFinal = m_textos.fimNaoEncontrado;
            return NaoEncontrado;
        }
        if (!EscolhePacienteExame(p, e)) {
            m_textoFinal = m_textos.fimSemEscolha.isEmpty() ? m_textos.fimNaoEncontrado : m_textos.fimSemEscolha;
            return NaoEncontrado;
        }
        // The chosen ids replace those of the recorder: read as 12 and 34, chosen as 15 and 40,
        // the exam opened below is 15 and 40. They do not go through ExameExiste again;
        // AbreExameDoPaciente decides.
        m_idPaciente = p;
        m_idExame = e;
    }
    if (m_avisoEtapa)
        m_avisoEtapa(AbrindoExame);
    if (!m_destino->AbreExameDoPaciente(m_idPaciente, m_idExame)) {
        m_textoFinal = m_textos.fimNaoEncontrado;
        return NaoEncontrado;
    }
    if (m_avisoEtapa)
        m_avisoEtapa(VerificandoMedidas);
    // Asked only after opening, because the destination checks and erases the readings of its open
    // exam. Declining returns before anything is erased.
    if (m_destino->TemMedidas()) {
        const int resposta = MostraMensagem(m_textos.perguntaSubstituir, m_textos.tituloSubstituir,
                                            TIconeMensagem::Exclamacao, BotaoSim | BotaoNao);
        if (resposta != BotaoSim) {
            m_textoFinal = m_textos.fimCancelada;
            return Cancelado;
        }
        m_destino->ApagaMedidasDoGravador();
    }
    return Pronto;
}

void TImportacaoGravador::AdicionaMedida(TDateTime dataHora, int pas, int pad, int fc, int pam, int pp,
                                         const QString& nota, const QString& tipo, const QByteArray& formaDeOnda,
                                         bool mam, bool consultorio, bool arritmia)
{
    // The order changes here: the three flags come before the note, type and waveform, while this
    // method takes them last.
    m_destino->AdicionaMedidaGravador(dataHora, pas, pad, fc, pam, pp, mam, consultorio, arritmia, nota, tipo,
                                      formaDeOnda);
}
