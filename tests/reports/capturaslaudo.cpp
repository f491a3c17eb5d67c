// Pictures of the report-text windows for a look under a real X server
// (not a test): the page with a MAPA exam and a phrase library, its pop-up,
// the phrase editor and the stock-text dialog, written as PNG files into
// the folder given.
#include "ambientelaudo.h"
#include "platform/rtf/rtf.h"
#include "reports/ui/frmbiblioteca.h"
#include "reports/ui/frmfraselaudo.h"
#include "reports/ui/painellaudo.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Keeps events flowing for ms milliseconds through a nested loop that the timer ends; without it
// the windows would be grabbed before their pending layout and paint events were handled.
void Espera(int ms)
{
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(pasta);
    // Comes before the uses of pDataModule and pControladorLaudo below, and as a local declared
    // earlier it is destroyed after the windows that were given them.
    TAmbienteLaudo amb;
    TMensagensTeste mensagens;
    const int normal = amb.Grupo(QStringLiteral("Conclusão"));
    const int achados = amb.Grupo(QStringLiteral("Achados"));
    // In this rich text \'e3 is the byte for "ã", and the <@...@> marker stands where the
    // patient's name goes when the phrase is inserted.
    amb.Frase(1, normal, QStringLiteral("Normal"), 0,
              QByteArray("{\\rtf1\\ansi\\b Conclus\\'e3o:\\b0  exame de <@nomedopaciente@> dentro da normalidade.}"));
    amb.Frase(1, normal, QStringLiteral("Hipertensão"), 0);
    amb.Frase(1, achados, QStringLiteral("Descenso noturno"), 0);
    amb.AbreMRPA();

    TPainelLaudo pagina(*pDataModule);
    pagina.Liga(*pControladorLaudo);
    pagina.CarregaVariaveis();
    pagina.resize(1200, 700);
    pagina.show();
    pagina.pArvoreFrases->expandAll();
    // "Conclusão" has two phrases and "Achados" one, so child(1) exists only under "Conclusão",
    // which must therefore be the second group of the tree although it was created first.
    pagina.pArvoreFrases->setCurrentItem(pagina.pArvoreFrases->topLevelItem(1)->child(1));
    // The menu action works on the tree's current item, so the phrase has to be selected first.
    pagina.pMenuItemInserirFraseNoTexto->trigger();
    pagina.pStringGridVariavies->setCurrentCell(3, 0);
    Espera(300);
    pagina.grab().save(pasta + QStringLiteral("/pagina.png"));

    // popup() returns at once, where exec() would hold the program here until someone closed the
    // menu.
    pagina.pPopupMenuArvore->popup(pagina.pArvoreFrases->mapToGlobal(QPoint(60, 40)));
    Espera(300);
    pagina.pPopupMenuArvore->grab().save(pasta + QStringLiteral("/popup.png"));
    pagina.pPopupMenuArvore->hide();

    TpFrmFraseLaudo frase;
    frase.setWindowTitle(QStringLiteral("Frase: Normal      Grupo: Conclusão"));
    QStringList nomes;
    // The names come from the controller, so the editor offers the variables of the exam opened
    // above.
    for (const auto& v : pControladorLaudo->PegaVariaveis())
        nomes << v.nome;
    frase.AjustaVariaveis(nomes);
    frase.AjustaTexto(QByteArray("{\\rtf1\\ansi\\b Conclus\\'e3o:\\b0  exame de <@nomedopaciente@>.}"));
    frase.show();
    Espera(300);
    frase.grab().save(pasta + QStringLiteral("/fraselaudo.png"));

    TpFrmBiblioteca biblioteca(*pDataModule);
    biblioteca.AjustaTipo(4);
    // The new row has to exist before setData, which writes to the grid's current index; kind 4
    // has no texts stored here.
    biblioteca.pBotaoNova->click();
    biblioteca.pDBGridIndicacoes->model()->setData(biblioteca.pDBGridIndicacoes->currentIndex(),
                                                   QStringLiteral("Medida durante o sono"));
    biblioteca.show();
    Espera(300);
    biblioteca.grab().save(pasta + QStringLiteral("/biblioteca.png"));
    return 0;
}
