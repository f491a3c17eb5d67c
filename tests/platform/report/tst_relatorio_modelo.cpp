// Templates as the program drives them: loading and its errors, variables,
// objects found by name, band copies, and saving back.
#include "ambiente.h"
#include "apoio.h"
#include "platform/report/erro.h"
#include "platform/report/modelosrelatorio.h"
#include "platform/report/relatorio.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTest>

namespace {

// Shared fixture: the tests below rely on its names, coordinates and variable order. The line
// break inside MemoIdade is part of its text, and &lt; and &gt; reach the program as < and >.
const QByteArray kValido = R"(<?xml version="1.0" encoding="UTF-8"?>
<relatorio versao="1">
  <variaveis>
    <variavel nome="pCheckLaudo" valor="True"/>
    <variavel nome="IdadePaciente" valor="0"/>
    <variavel nome="Texto" valor="'a''b'"/>
    <variavel nome="Real" valor="1.5"/>
  </variaveis>
  <pagina nome="FrpPrincipal" papel="Carta" orientacao="paisagem" margemEsquerda="15">
    <banda nome="MDLaudo" topo="5" altura="80" visivelSe="pCheckLaudo">
      <memo nome="MemoIdade" x="10" y="4" largura="200" altura="18" negrito="true" corTexto="#1f4e79"
            alinhamento="centro" vertical="meio" bordas="topo base" formato="0.0">Idade: [IdadePaciente] &lt;anos&gt;
segunda linha</memo>
      <forma nome="pShapeMediaHorariaNormal" x="220" largura="12" altura="12" fundo="#00ff00" formato="elipse"/>
      <linha nome="Line1" y="30" largura="700" altura="0" cor="#808080" espessura="0.5"/>
      <subrelatorio nome="SBReportLaudo" y="40" largura="700" altura="40">
        <banda nome="MDAssinatura" altura="40">
          <figura nome="Picture1" largura="200" altura="40" ajuste="esticar"/>
          <textorico nome="RichLaudo" x="210" largura="200" altura="20" campo='Exames."LAUDO"'/>
        </banda>
      </subrelatorio>
    </banda>
    <banda nome="MDFilho" tipo="filho" topo="6" altura="10"/>
  </pagina>
</relatorio>
)";

// Loads kValido into r from a real file in pasta, so the same reading path is used as for a
// template on disk.
void CarregaValido(TRelatorio& r, const QString& pasta)
{
    // RichLaudo takes its text from Exames."LAUDO", so a dataset of that name with that one column
    // is bound right after the load.
    r.CarregaArquivo(EscreveArquivo(pasta, QStringLiteral("ok.Rel"), kValido));
    r.LigaConjunto(QStringLiteral("Exames"), std::make_shared<TConjuntoDadosMemoria>(QStringList{"LAUDO"}));
}

} // namespace

// Qt Test runs initTestCase first and then the other slots in order of declaration, filling each
// test's table from the slot with the same name plus _data. Each test builds its own TRelatorio,
// so the tests share nothing but m_amb and the files in its folder.
class TstRelatorioModelo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void errosAoCarregar_data();
    void errosAoCarregar();
    void errosDeXmlEmPortugues_data();
    void errosDeXmlEmPortugues();
    void falhaDeixaORelatorioVazio();
    void variaveis();
    void procuraPorNome_data();
    void procuraPorNome();
    void copiaBanda();
    void salvaERecarregaIgual();
    void pastaPadrao();

private:
    // Owns the folder where templates are written. It is set in initTestCase, before any test asks
    // for Raiz() or Arquivo().
    std::unique_ptr<TAmbienteTeste> m_amb;
};

void TstRelatorioModelo::initTestCase()
{
    m_amb = std::make_unique<TAmbienteTeste>();
}

// Each row breaks one rule and keeps the rest valid, so the expected message can only come from
// that rule. The column trecho holds just the telling part of the message, not the whole of it.
void TstRelatorioModelo::errosAoCarregar_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("trecho");
    // Wraps corpo in a valid root that declares v, so that rows with broken expressions such as
    // "[v +]" fail on their syntax and not on an undeclared variable.
    auto doc = [](const QByteArray& corpo) {
        return "<relatorio versao='1'><variaveis><variavel nome='v' valor='1'/></variaveis>" + corpo + "</relatorio>";
    };
    // The xml cell must be a QByteArray to match its column. A bare literal streamed into a row is
    // stored as a QString, which suits only trecho.
    QTest::newRow("XML quebrado") << QByteArray("<relatorio versao='1'><pagina>") << "está mal formado (linha";
    // Well-formed XML, so this gets past the parser and fails on the name of the root element.
    QTest::newRow("outra raiz") << QByteArray("<report/>") << "não é um modelo de relatório";
    QTest::newRow("versão") << QByteArray("<relatorio versao='9'/>") << "versão \"9\" não suportada";
    QTest::newRow("elemento desconhecido") << doc("<script>x</script>") << "elemento \"script\" desconhecido";
    QTest::newRow("objeto desconhecido") << doc("<pagina nome='P'><banda nome='B'><ole nome='O'/></banda></pagina>")
                                         << "objeto \"ole\" desconhecido";
    // The name "cor" is accepted on a linha in kValido but not on a pagina: property names are
    // checked against the kind of object.
    QTest::newRow("propriedade desconhecida") << doc("<pagina nome='P' cor='x'/>") << "propriedade \"cor\" desconhecida";
    QTest::newRow("número inválido") << doc("<pagina nome='P'><banda nome='B' altura='alta'/></pagina>")
                                     << "Valor inválido para a propriedade \"altura\": \"alta\"";
    QTest::newRow("cor inválida") << doc("<pagina nome='P'><banda nome='B'><forma nome='F' fundo='roxo-claro'/></banda></pagina>")
                                  << "\"fundo\": \"roxo-claro\"";
    QTest::newRow("sem nome") << doc("<pagina nome='P'><banda/></pagina>") << "não tem nome";
    // Names are compared without regard to case and across levels: memo "b" clashes with the band
    // "B" that contains it. The message quotes the second spelling.
    QTest::newRow("nome repetido") << doc("<pagina nome='P'><banda nome='B'><memo nome='b'/></banda></pagina>")
                                   << "o nome \"b\" aparece mais de uma vez";
    // Written without doc() because the fault lies in the variaveis block itself. As with objects,
    // "a" and "A" count as one name.
    QTest::newRow("variável repetida") << QByteArray("<relatorio versao='1'><variaveis><variavel nome='a'/><variavel nome='A'/></variaveis></relatorio>")
                                       << "a variável \"A\" aparece mais de uma vez";
    // A starting value has to be a literal such as True, 0, 1.5 or a quoted string. The bare b
    // reads as a name, so it is refused.
    QTest::newRow("variável não constante") << QByteArray("<relatorio versao='1'><variaveis><variavel nome='a' valor='b'/></variaveis></relatorio>")
                                            << "não é uma constante";
    // Conditions are checked against the declared variables while loading, so the error appears
    // before anything is prepared or printed.
    QTest::newRow("variável não declarada") << doc("<pagina nome='P'><banda nome='B' visivelSe='pCheckLaudo'/></pagina>")
                                            << "\"B\" usa a variável \"pCheckLaudo\", que não está declarada";
    QTest::newRow("expressão inválida no memo") << doc("<pagina nome='P'><banda nome='B'><memo nome='M'>[v +]</memo></banda></pagina>")
                                                << "Expressão inválida";
    // The comparison lacks its right side. Band filters are parsed at load, just like the
    // expressions inside memos.
    QTest::newRow("filtro inválido") << doc("<pagina nome='P'><banda nome='B' filtro='v ='/></pagina>") << "Expressão inválida";
    QTest::newRow("banda filha ausente") << doc("<pagina nome='P'><banda nome='B' filho='C'/></pagina>")
                                         << "indica a banda filha \"C\", que não existe";
    // Both bands exist, so the check for a missing child passes, and following filho from B to C
    // leads back to B.
    QTest::newRow("ciclo de filhas") << doc("<pagina nome='P'><banda nome='B' tipo='filho' filho='C'/><banda nome='C' tipo='filho' filho='B'/></pagina>")
                                     << "formam um ciclo";
    // The image is given as the element's text, yet the message calls it "conteudo", the name
    // under which the property is reported.
    QTest::newRow("imagem inválida") << doc("<pagina nome='P'><banda nome='B'><figura nome='F'>AAAA</figura></banda></pagina>")
                                     << "\"conteudo\"";
}

// Runs once per row. The load has to throw ERelatorio, and the message has to carry both the row's
// fragment and the path of the file.
void TstRelatorioModelo::errosAoCarregar()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, trecho);
    const QString caminho = EscreveArquivo(m_amb->Raiz(), QStringLiteral("erro.Rel"), xml);
    TRelatorio r;
    try {
        r.CarregaArquivo(caminho);
        // QFAIL records the failure and leaves the function, so an accepted template cannot pass
        // unnoticed.
        QFAIL("o modelo foi aceito");
    } catch (const ERelatorio& e) {
        // The full message is passed on as the failure text, so a mismatch shows what was really
        // said.
        QVERIFY2(e.Mensagem().contains(trecho), qPrintable(e.Mensagem()));
        QVERIFY2(e.Mensagem().contains(caminho), qPrintable(e.Mensagem()));
    }
}

void TstRelatorioModelo::errosDeXmlEmPortugues_data()
{
    // What the XML reader finds wrong is said in Portuguese, never in its
    // own English words.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("trecho");
    // Two elements are still open when the data ends, which the reader reports as a premature end.
    QTest::newRow("termina no meio") << QByteArray("<relatorio versao='1'><pagina nome='P'>")
                                     << "o arquivo termina antes do fim do documento";
    QTest::newRow("marcas trocadas") << QByteArray("<relatorio versao='1'><pagina nome='P'></banda></relatorio>")
                                     << "a marca de fim não corresponde à marca de início";
    QTest::newRow("conteudo depois do fim") << QByteArray("<relatorio versao='1'/><outro/>")
                                            << "há conteúdo depois do fim do documento";
    // Repeating an attribute breaks well-formedness, so this fails before the version number
    // matters.
    QTest::newRow("atributo repetido") << QByteArray("<relatorio versao='1' versao='2'/>")
                                       << "o atributo \"versao\" aparece duas vezes";
    // XML predefines only five entities, among them the &lt; and &gt; used in kValido. Any other
    // needs a declaration.
    QTest::newRow("entidade desconhecida") << QByteArray("<relatorio versao='1'>&nada;</relatorio>")
                                           << "a entidade \"nada\" não foi declarada";
    // The hex escape ends at "<", which is not a hex digit, so exactly one byte 0x01 is embedded.
    // XML 1.0 does not allow that character.
    QTest::newRow("caractere proibido") << QByteArray("<relatorio versao='1'>\x01</relatorio>")
                                        << "há um caractere que o XML não permite";
    // Only the general wording is required for an empty file, but the check for English words
    // still applies to the whole message.
    QTest::newRow("arquivo vazio") << QByteArray() << "está mal formado";
    QByteArray abre, fecha;
    // Forty levels exceed the limit of 32 quoted in the message. The counter gives each band and
    // subreport a name of its own (B0 and S0 up to B39 and S39), so the rule on repeated names
    // cannot interfere.
    for (int i = 0; i < 40; ++i) {
        abre += "<banda nome='B" + QByteArray::number(i) + "'><subrelatorio nome='S" + QByteArray::number(i) + "'>";
        fecha.prepend("</subrelatorio></banda>");
    }
    QTest::newRow("sub-relatorios aninhados demais")
        << "<relatorio versao='1'><pagina nome='P'>" + abre + fecha + "</pagina></relatorio>"
        << "há sub-relatórios dentro de sub-relatórios em mais de 32 níveis";
}

// Checks the message from three sides: it opens with the Portuguese sentence and the path,
// contains the row's fragment, and has no English word after the path.
void TstRelatorioModelo::errosDeXmlEmPortugues()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, trecho);
    const QString caminho = EscreveArquivo(m_amb->Raiz(), QStringLiteral("erro.Rel"), xml);
    TRelatorio r;
    // Stays empty if the load does not throw, and an empty text then fails the startsWith check
    // below, so no QFAIL is needed.
    QString mensagem;
    try {
        r.CarregaArquivo(caminho);
    } catch (const ERelatorio& e) {
        mensagem = e.Mensagem();
    }
    QVERIFY2(mensagem.startsWith(QStringLiteral("O modelo de relatório \"") + caminho) && mensagem.contains(trecho),
             qPrintable(mensagem));
    // The \b marks restrict the match to whole words; without them "document" would be found
    // inside the Portuguese "documento". Being static, the pattern is compiled once for all rows.
    static const QRegularExpression ingles(
        QStringLiteral("\\b(the|end|tag|document|expected|unexpected|premature|mismatch|invalid|character|error|"
                       "content|entity|not|declared|redefined)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Skips the opening, which has 23 characters up to and including the first quote, then the
    // path and its closing quote: 23 + 1 = 24. Folder names may hold English words and must not
    // count.
    QVERIFY2(!ingles.match(mensagem.mid(caminho.size() + 24)).hasMatch(), qPrintable(mensagem));
}

// Loads a good template first so that there is something to lose. The failed load must then clear
// pages, variables and names instead of leaving the old report in place.
void TstRelatorioModelo::falhaDeixaORelatorioVazio()
{
    TRelatorio r;
    CarregaValido(r, m_amb->Raiz());
    try {
        // Unlike CarregaArquivo, this takes folder and file name apart; the message asserted below
        // shows them joined by a slash.
        r.Carrega(m_amb->Raiz(), QStringLiteral("Pressoria.Rel"));
        QFAIL("carregou um arquivo que não existe");
    } catch (const ERelatorio& e) {
        QCOMPARE(e.Mensagem(), QStringLiteral("O modelo de relatório \"%1/Pressoria.Rel\" não foi encontrado.").arg(m_amb->Raiz()));
    }
    QVERIFY(r.Paginas().empty());
    QVERIFY(r.Variaveis().isEmpty());
    QVERIFY(r.ProcuraObjeto(QStringLiteral("FrpPrincipal")) == nullptr);
}

void TstRelatorioModelo::variaveis()
{
    TRelatorio r;
    CarregaValido(r, m_amb->Raiz());
    // The list keeps the order of declaration and the spelling used in the template.
    QCOMPARE(r.Variaveis(), (QStringList{"pCheckLaudo", "IdadePaciente", "Texto", "Real"}));
    // Lookup ignores case, and the literal True arrives as a bool, not as text.
    QCOMPARE(r.Variavel(QStringLiteral("pchecklaudo")), QVariant(true));
    // Inside a quoted constant a doubled quote stands for one, so 'a''b' becomes a'b.
    QCOMPARE(r.Variavel(QStringLiteral("Texto")), QVariant(QStringLiteral("a'b")));
    QCOMPARE(r.Variavel(QStringLiteral("Real")), QVariant(1.5));
    r.AjustaVariavel(QStringLiteral("IDADEPACIENTE"), 57);
    QCOMPARE(r.Variavel(QStringLiteral("IdadePaciente")), QVariant(57));
    try {
        // Setting a variable never declares it: the call throws, and ExisteVariavel further down
        // confirms that nothing was added.
        r.AjustaVariavel(QStringLiteral("pCheckTendencias"), true);
        QFAIL("aceitou uma variável que o modelo não tem");
    } catch (const ERelatorio& e) {
        QVERIFY(e.Mensagem().startsWith(QStringLiteral("A variável \"pCheckTendencias\" não existe no modelo de relatório")));
    }
    QVERIFY(!r.ExisteVariavel(QStringLiteral("pCheckTendencias")));
    // The memo prints the value set; a hidden band takes its memo along.
    const TDocumentoPronto doc = r.Prepara();
    // The memo is the first object of the first band, hence item 0. The format 0.0 turns 57 into
    // "57,0" with a decimal comma, and the line break survives.
    QCOMPARE(doc.paginas.at(0).itens.at(0).texto, QStringLiteral("Idade: 57,0 <anos>\nsegunda linha"));
    // MDLaudo hides when pCheckLaudo is false, and MDFilho has no objects, so the page is still
    // there but empty. Prepara can be called again and uses the values of the moment.
    r.AjustaVariavel(QStringLiteral("pCheckLaudo"), false);
    QVERIFY(r.Prepara().paginas.at(0).itens.isEmpty());
}

void TstRelatorioModelo::procuraPorNome_data()
{
    QTest::addColumn<QString>("nome");
    // The enum travels as an int, which leaves room for a value that is no type at all.
    QTest::addColumn<int>("tipo");  // -1: absent
    QTest::newRow("página") << "FrpPrincipal" << int(TComponenteRelatorio::TTipo::Pagina);
    // Written in lower case on purpose: objects, like variables, are found whatever the case.
    QTest::newRow("banda") << "mdlaudo" << int(TComponenteRelatorio::TTipo::Banda);
    QTest::newRow("memo") << "MemoIdade" << int(TComponenteRelatorio::TTipo::Memo);
    QTest::newRow("forma") << "pShapeMediaHorariaNormal" << int(TComponenteRelatorio::TTipo::Forma);
    QTest::newRow("linha") << "Line1" << int(TComponenteRelatorio::TTipo::Linha);
    QTest::newRow("sub-relatório") << "SBReportLaudo" << int(TComponenteRelatorio::TTipo::SubRelatorio);
    // This and the next row lie inside MDAssinatura, within SBReportLaudo, within MDLaudo, so the
    // search has to descend through subreports.
    QTest::newRow("figura no sub-relatório") << "Picture1" << int(TComponenteRelatorio::TTipo::Figura);
    QTest::newRow("texto rico no sub-relatório") << "RichLaudo" << int(TComponenteRelatorio::TTipo::TextoRico);
    QTest::newRow("ausente") << "pGraficoIARA" << -1;
}

void TstRelatorioModelo::procuraPorNome()
{
    QFETCH(QString, nome);
    QFETCH(int, tipo);
    TRelatorio r;
    CarregaValido(r, m_amb->Raiz());
    TComponenteRelatorio* c = r.ProcuraObjeto(nome);
    QCOMPARE(c ? int(c->Tipo()) : -1, tipo);
    // The signature picture as the preview reaches it: page, subreport, picture.
    auto* sub = dynamic_cast<TSubRelatorio*>(r.Procura<TPagina>(QStringLiteral("FrpPrincipal"))->Procura(QStringLiteral("SBReportLaudo")));
    // The && keeps Procura from being called on a null pointer when the first cast fails.
    QVERIFY(sub && dynamic_cast<TFigura*>(sub->Procura(QStringLiteral("Picture1"))));
}

// Copies a band twice, then checks names, placement, independence from the original, printing
// order and the refused cases.
void TstRelatorioModelo::copiaBanda()
{
    TRelatorio r;
    CarregaValido(r, m_amb->Raiz());
    TBanda* b1 = r.CopiaBanda(QStringLiteral("MDLaudo"), QStringLiteral("MDLaudo1"), 31.86);
    TBanda* b2 = r.CopiaBanda(QStringLiteral("MDLaudo"), QStringLiteral("MDLaudo2"), 47.54);
    QCOMPARE(b1->Topo(), 31.86);
    QCOMPARE(b1->Pai(), r.ProcuraObjeto(QStringLiteral("FrpPrincipal")));
    // Two bands from the template, MDLaudo and MDFilho, plus the two copies.
    QCOMPARE(r.Procura<TPagina>(QStringLiteral("FrpPrincipal"))->Bandas().size(), size_t(4));
    // The copies' objects carry the new band's name; the originals keep theirs.
    QVERIFY(r.Procura<TMemo>(QStringLiteral("MDLaudo1_MemoIdade")));
    QVERIFY(r.Procura<TFigura>(QStringLiteral("MDLaudo2_Picture1")));
    // Three steps up from the picture: MDAssinatura, SBReportLaudo, MDLaudo. The plain name must
    // still lead to the original and not to a copy.
    QCOMPARE(r.Procura<TFigura>(QStringLiteral("Picture1"))->Pai()->Pai()->Pai()->Nome(), QStringLiteral("MDLaudo"));
    QCOMPARE(b2->Objetos().size(), b1->Objetos().size());
    // Changing a copy leaves the original alone.
    r.Procura<TObjetoRelatorio>(QStringLiteral("MDLaudo1_MemoIdade"))->AjustaPosicao(300, 0);
    // 10 is the x given in kValido; the copy was moved to 300.
    QCOMPARE(r.Procura<TObjetoRelatorio>(QStringLiteral("MemoIdade"))->Geometria().x(), 10.0);
    // Bands print in Top order: original (5), copy 1, copy 2.
    QStringList ordem;
    const TDocumentoPronto doc = r.Prepara();
    // Copied names end in the original name, so one contains() picks out the memo of all three
    // bands.
    for (const TItemPronto& i : doc.paginas.at(0).itens)
        if (i.nome.contains(QLatin1String("MemoIdade")))
            ordem.append(i.nome);
    QCOMPARE(ordem, (QStringList{"MemoIdade", "MDLaudo1_MemoIdade", "MDLaudo2_MemoIdade"}));

    // Refused in turn: a source that does not exist, a new name already taken by the memo
    // MemoIdade (case ignored), and a source that is a memo and not a band.
    QVERIFY_THROWS_EXCEPTION(ERelatorio, r.CopiaBanda(QStringLiteral("MDNada"), QStringLiteral("X"), 0));
    QVERIFY_THROWS_EXCEPTION(ERelatorio, r.CopiaBanda(QStringLiteral("MDLaudo"), QStringLiteral("memoidade"), 0));
    QVERIFY_THROWS_EXCEPTION(ERelatorio, r.CopiaBanda(QStringLiteral("MemoIdade"), QStringLiteral("X"), 0));
}

// Changes a picture, a rich text and a variable before saving, so that the round trip covers
// values set by the program as well as those read from the template.
void TstRelatorioModelo::salvaERecarregaIgual()
{
    TRelatorio r;
    CarregaValido(r, m_amb->Raiz());
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    r.Procura<TFigura>(QStringLiteral("Picture1"))->AjustaImagem(img);
    // The byte 0xE9 followed by "}" is not valid UTF-8, so this content cannot stand in a UTF-8
    // file as it is.
    r.Procura<TTextoRico>(QStringLiteral("RichLaudo"))->AjustaConteudo(QByteArray("{\\rtf1 \xe9}"));
    r.AjustaVariavel(QStringLiteral("Texto"), QStringLiteral("São Paulo"));
    const QString copia = m_amb->Arquivo(QStringLiteral("copia.Rel"));
    r.Salva(copia);

    TRelatorio l;
    l.CarregaArquivo(copia);
    QCOMPARE(l.Variaveis(), r.Variaveis());
    for (const QString& v : r.Variaveis())
        QCOMPARE(l.Variavel(v), r.Variavel(v));
    // Flattens an object's properties to "name=value" strings, so one comparison covers names,
    // values and order.
    auto propriedades = [](const TRelatorio& x, const QString& nome) {
        QStringList lista;
        for (const TPropriedade& p : x.ProcuraObjeto(nome)->Propriedades())
            lista.append(p.nome + u'=' + p.valor);
        return lista;
    };
    // Lists every named object in kValido. An object added there is compared only if its name is
    // added here too.
    for (const char* nome : {"FrpPrincipal", "MDLaudo", "MemoIdade", "pShapeMediaHorariaNormal", "Line1",
                             "SBReportLaudo", "MDAssinatura", "Picture1", "RichLaudo", "MDFilho"})
        QCOMPARE(propriedades(l, QLatin1String(nome)), propriedades(r, QLatin1String(nome)));
    QCOMPARE(l.Procura<TFigura>(QStringLiteral("Picture1"))->Imagem().pixelColor(5, 5), QColor(Qt::red));
    // The memo keeps its expression in brackets: saving writes the template text, not the text
    // with values filled in.
    QCOMPARE(l.Procura<TMemo>(QStringLiteral("MemoIdade"))->Texto(), QStringLiteral("Idade: [IdadePaciente] <anos>\nsegunda linha"));
    // Letter paper is 215.9 by 279.4 mm. Landscape swaps the sides, and toSize rounds them to 279
    // by 216.
    QCOMPARE(l.Procura<TPagina>(QStringLiteral("FrpPrincipal"))->TamanhoMm().toSize(), QSize(279, 216));
}

void TstRelatorioModelo::pastaPadrao()
{
    // Tests run from the build tree: no Relatorios/ beside them.
    QCOMPARE(modelos::PastaPadrao(), QStringLiteral(PRESSORIA_RECURSOS "/Relatorios/"));
    // Has to change together with the list of templates, and so do the rows of
    // tst_relatorio_modelos.cpp, one per template.
    QCOMPARE(modelos::Todos().size(), 7);
}

// The class is declared in a .cpp, so the code moc generates for Q_OBJECT has to be included here;
// without it the program does not link.
QTEST_MAIN(TstRelatorioModelo)
#include "tst_relatorio_modelo.moc"
