// Grabs the worklist window over a real worklist server (an item to do,
// one in progress and one done) and the wait box, for a person to look at:
// capturas_worklist <pasta de saída>  (run under xvfb-run, after ctest has
// built the template database).
#include "bancoteste.h"
#include "exchange/ui/frmaguardeworklist.h"
#include "exchange/ui/frmexamesworklist.h"
#include "mensagensteste.h"
#include "pacientesexamesteste.h"
#include "servidoresdicom.h"
#include "store/datamodule.h"

#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTimer>
#include <cstdio>

// Builds the test database, both DICOM peers and the message recorder on the stack, seeds patients
// and exams that match worklist items by study UID, and writes three PNG files. Every object stays
// in this scope until exec() returns, which lets the timer callbacks capture by reference. An
// exception thrown during setup goes to stderr and gives exit code 1.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString saida = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    // Creates missing parent folders too, because saving a pixmap does not create its directory.
    QDir().mkpath(saida);
    try {
        TAmbienteTeste ambiente;
        TBancoTeste banco(ambiente);
        TMensagensTeste mensagens;
        TWorklistTeste worklist({QStringLiteral("latin1_silva.dump"), QStringLiteral("latin1_conceicao.dump"),
                                 QStringLiteral("utf8_avila.dump"), QStringLiteral("latin1_silva_anterior.dump")});
        TArmazenamentoTeste armazenamento;
        TConfiguracao configuracao;
        ApontaServidoresDicom(configuracao, &worklist, &armazenamento);
        TPacientesExamesTeste pacientes(banco.Conexao());
        TPacientesExamesTeste::InserePaciente(banco.Conexao(), 10, QStringLiteral("ÉLIO ÁVILA"),
                                              datahora::CodificaData(1970, 1, 31));
        TPacientesExamesTeste::InserePaciente(banco.Conexao(), 11, QStringLiteral("MARIA CONCEIÇÃO"),
                                              datahora::CodificaData(1980, 1, 2));
        // Ávila in progress (reported), Conceição sent: done
        TPacientesExamesTeste::InsereExame(banco.Conexao(), 501, 10, QStringLiteral("1.2.826.0.1.3680043.10.543.103"),
                                           1, 1);
        // The trailing 1, 2 land in exameDicom and status, so exam 502 is stored with
        // DCM_STATUSEXAME 2 where exam 501 has 1.
        TPacientesExamesTeste::InsereExame(banco.Conexao(), 502, 11, QStringLiteral("1.2.826.0.1.3680043.10.543.102"),
                                           1, 2);

        TpFrmExamesWorklist janela(configuracao, banco.Conexao(), pDataModule->pSQLClientDataSetAndamento, pacientes);
        // grab() renders a widget that is not on screen, so this picture shows the wait box on its
        // own, before the main window appears.
        janela.Aguarde()->grab().save(saida + QStringLiteral("/aguarde-worklist.png"));
        janela.show();
        janela.pStringGridWorklist->setCurrentIndex(janela.pStringGridWorklist->model()->index(2, 0));
        // The delay lets the event loop lay out and paint the window before it is grabbed; the
        // timer only fires once exec() below is running.
        QTimer::singleShot(500, &janela, [&] {
            janela.grab().save(saida + QStringLiteral("/exames-worklist.png"));
            janela.Aguarde()->Mostra();
            // Nested so that the wait box, shown just above, gets 300 ms to paint; quitting from
            // here ends exec() after the last picture.
            QTimer::singleShot(300, &janela, [&] {
                janela.Aguarde()->grab().save(saida + QStringLiteral("/aguarde-worklist-tela.png"));
                app.quit();
            });
        });
        return app.exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
