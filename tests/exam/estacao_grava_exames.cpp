// One station of the concurrent-save test: opens the database file named on
// the command line, makes its own user and patient, writes "pronto" and
// waits for a line on its input; then saves N ambulatory exams (readings,
// period statistics, hourly means) through the exam storage and writes
// every identifier the saves gave, one "TABLE ID" a line, then "fim".
// A failure is written on stderr and ends with code 1.
#include "exam/examemrpa.h"
#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/medida.h"
#include "store/paciente.h"
#include "store/protocolo.h"
#include "store/solvira.h"
#include "store/usuario.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <iostream>

namespace {

// Few readings: the saves come close together, so the stations often take
// the counter at the same moment.
constexpr int kMedidas = 6;

void EscreveIds(QTextStream& saida, const char* tabela, const TColecaoDeObjetosPersistentes& c)
{
    for (int i = 0; i < c.PegaQuantidade(); ++i)
        saida << tabela << ' ' << c.PegaItem(i)->PegaID() << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "uso: estacao_grava_exames BANCO QUANTIDADE\n";
        return 2;
    }
    QTextStream saida(stdout);
    try {
        TpDataModule dm;
        dm.pSQLConnection.Abre(QString::fromLocal8Bit(argv[1]));
        TSolvira solvira;
        TConfiguracao* cfg = solvira.PegaConfiguracao();
        auto* protocolo = new TProtocoloMRPA;
        protocolo->Recupera(2);
        cfg->Protocolos.Adiciona(protocolo);
        auto* usuario = new TUsuario;
        usuario->AjustaNome(QStringLiteral("Estação %1").arg(QCoreApplication::applicationPid()));
        usuario->Grava();
        cfg->Usuarios.Adiciona(usuario);
        TPaciente paciente;
        paciente.AjustaNome(QStringLiteral("Paciente %1").arg(QCoreApplication::applicationPid()));
        paciente.AjustaSexo(QStringLiteral("F"));
        paciente.Grava();
        saida << "USUARIOS " << usuario->PegaID() << "\nPACIENTES " << paciente.PegaID() << "\npronto\n";
        saida.flush();
        std::string linha;
        std::getline(std::cin, linha);

        const int quantidade = QByteArray(argv[2]).toInt();
        for (int n = 0; n < quantidade; ++n) {
            TExameMRPA e;
            const TDateTime inicio = datahora::CodificaData(2026, 1, 10) + datahora::CodificaHora(8, 0) + n;
            e.AjustaPaciente(&paciente);
            e.AjustaResponsavel(usuario);
            e.AjustaDataExame(inicio);
            e.AjustaProtocolo(protocolo);
            e.AjustaDataFinalExame(inicio + 1.0);
            for (int i = 0; i < kMedidas; ++i)
                e.AdicionaMedida(inicio + i * 4 / 24.0, 120 + i % 9, 80 + i % 5, 70, 93, 40, false, false, false, true,
                                 QString(), QStringLiteral("M"));
            e.Recalcula();
            e.Grava();
            saida << "EXAMES " << e.PegaID() << '\n';
            EscreveIds(saida, "MEDIDAS", e.PegaMedidas());
            EscreveIds(saida, "ESTATISTICAS", e.PegaPeriodos());
            EscreveIds(saida, "MEDIAHORARIA", e.PegaMediasHorarias());
        }
        saida << "fim\n";
        saida.flush();
        dm.pSQLConnection.Fecha();
    } catch (const std::exception& e) {
        saida.flush();
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
