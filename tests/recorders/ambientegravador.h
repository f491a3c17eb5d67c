#pragma once
// Fixture of the recorder dialog tests: a fresh database with a patient and
// a stored ambulatory exam, the call-backs over that exam, the message
// boxes recorded, and a fake recorder whose port the settings name for
// both models.
#include "../store/ambienteentidades.h"
#include "destinoexameteste.h"
#include "exam/examemrpa.h"
#include "gravadorfalso.h"
#include "mensagensteste.h"
#include "store/paciente.h"

#include <memory>

class TAmbienteGravador {
public:
    TAmbienteGravador()
    {
        ent.CarregaListas();
        usuario = new TUsuario;
        usuario->AjustaNome(QStringLiteral("Dra. Ana"));
        usuario->AjustaIdent(QStringLiteral("ana"));
        usuario->Grava();
        ent.Config()->Usuarios.Adiciona(usuario);
        paciente = std::make_unique<TPaciente>();
        paciente->AjustaNome(QStringLiteral("José da Silva"));
        paciente->AjustaSexo(QStringLiteral("M"));
        paciente->AjustaDataNascimento(datahora::CodificaData(1960, 5, 1));
        paciente->Grava();
        idExame = CriaExame(false);
        ent.Config()->AjustaPortaComABPM04(gravador.Porta());
        ent.Config()->AjustaPortaComBlueBP05(gravador.Porta());
    }

    // A stored exam of the patient from 15/03/2024 10:00 to the next day;
    // with two readings of its own (one typed as an office reading).
    int CriaExame(bool comMedidas)
    {
        TExameMRPA e;
        e.AjustaPaciente(paciente.get());
        e.AjustaIdPaciente(paciente->PegaID());
        e.AjustaResponsavel(usuario);
        e.AjustaProtocolo(ent.Config()->PegaProtocoloPorId(2));
        e.AjustaDataExame(Inicio());
        e.AjustaDataFinalExame(Inicio() + 1.0);
        e.AjustaGravador(QStringLiteral("0999999"));
        if (comMedidas) {
            e.AdicionaMedida(Inicio() + 0.01, 130, 85, 70, 100, 45, false, true, false, true, QString(),
                             QStringLiteral("M"));
            e.AdicionaMedida(Inicio() + 0.02, 125, 80, 72, 95, 45, false, false, false, true, QString(),
                             QStringLiteral("M"));
            e.Recalcula();
        }
        e.Grava();
        return e.PegaID();
    }
    static TDateTime Inicio() { return datahora::CodificaData(2024, 3, 15) + datahora::CodificaHora(10, 0); }

    // A memory image from tests/data/recorders with its measurement area
    // from page 'primeira', naming the given exam (the fixture's by default).
    void CarregaMemoria(const QString& nome, int primeira) { CarregaMemoria(nome, primeira, paciente->PegaID(), idExame); }
    void CarregaMemoria(const QString& nome, int primeira, int idPaciente, int idExamePedido)
    {
        gravador.CarregaImagem(TImagemGravador::LeDados(nome).Posicionada(primeira, idPaciente, idExamePedido, 2024));
    }

    // The stored exam as it is in the database now.
    static std::unique_ptr<TExameMRPA> Gravado(int id)
    {
        auto e = std::make_unique<TExameMRPA>();
        e->Recupera(id);
        return e;
    }

    TAmbienteEntidades ent;
    TMensagensTeste mensagens;
    TGravadorFalso gravador;
    TDestinoExameTeste destino;
    TUsuario* usuario = nullptr;
    std::unique_ptr<TPaciente> paciente;
    int idExame = 0;
};
