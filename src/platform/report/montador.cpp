/*
 * Turns a report definition into finished sheets of positioned items. Monta walks the pages twice;
 * for each page, PercorreBandas decides which bands print for which dataset rows and hands each to
 * a callback. On a sheet the callback builds the band with MontaBanda and places it with Coloca; a
 * subreport stacks built bands inside its own rectangle instead. Expressions read the state of the
 * walk through Variavel, Campo and Funcao, so m_linhas and m_doc have to be up to date before a
 * band is built. NovaFolha must run before anything is placed, since it sets the cursor m_y and
 * the limit m_limite.
 */
#include "platform/report/montador.h"

#include "platform/report/erro.h"
#include "platform/report/fontes.h"
#include "platform/report/relatorio.h"
#include "platform/report/textomemo.h"
#include "platform/report/textorico.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

namespace {

// Texts are laid out on a 96-per-inch device so that every painter
// (screen, printer, PDF, image) gets the same line breaks.
QPaintDevice* DispositivoLayout()
{
    // Static because the documents keep only the pointer returned here. Nothing is painted on the
    // single pixel; it only supplies the resolution, which Qt stores per metre: 96 / 0.0254 rounds
    // to 3780.
    static QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(96 / 0.0254));
        i.setDotsPerMeterY(qRound(96 / 0.0254));
        return i;
    }();
    return &img;
}

std::shared_ptr<QTextDocument> NovoDocumento()
{
    auto doc = std::make_shared<QTextDocument>();
    doc->documentLayout()->setPaintDevice(DispositivoLayout());
    doc->setUseDesignMetrics(true);
    doc->setDocumentMargin(2);
    return doc;
}

// Ligatures ("fi" in "Gráfico") would come out of a PDF as one odd
// character, and a search for the word would miss it.
QFont SemLigaduras(QFont f)
{
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// A family the program carries is drawn with its own faces in a rich text
// too (the report texts' editor writes "Times New Roman", say).
void UsaFamiliasLevadas(QTextDocument& doc)
{
    doc.setDefaultFont(fontesrelatorio::Resolve(doc.defaultFont()));
    // The ranges are collected first and changed afterwards, because merging a format can split or
    // join fragments under the running iterator. The stored positions stay good, as a format
    // change neither adds nor removes characters.
    std::vector<std::tuple<int, int, QString>> trechos;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QStringList familias = f.charFormat().fontFamilies().toStringList();
            const QString levada = familias.isEmpty() ? QString() : fontesrelatorio::FamiliaLevada(familias.front());
            if (!levada.isEmpty())
                trechos.emplace_back(f.position(), f.position() + f.length(), levada);
        }
    QTextCursor c(&doc);
    for (const auto& [inicio, fim, familia] : trechos) {
        c.setPosition(inicio);
        c.setPosition(fim, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        // Only the family is set in this format, so the merge leaves size, weight, colour and the
        // rest of the fragment as they were.
        f.setFontFamilies(QStringList{familia});
        c.mergeCharFormat(f);
    }
}

// Bottoms of the text lines of a document, from its top.
std::vector<double> FinsDeLinha(const QTextDocument& doc)
{
    std::vector<double> fins;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* l = b.layout();
        const double topo = doc.documentLayout()->blockBoundingRect(b).top();
        for (int i = 0; l && i < l->lineCount(); ++i) {
            const QTextLine linha = l->lineAt(i);
            // A line's y counts from its block, so the block's top is added: a block at 40 with a
            // line at 16, 16 high, gives 72.
            fins.push_back(topo + linha.y() + linha.height());
        }
    }
    return fins;
}

// How far the text starts below the top of its item. With an item 100 high and a text of 60,
// centred text starts at 20 and bottom-aligned text at 40. The result is negative when the text is
// taller than its item. Coloca needs it to know where the lines really fall.
double DeslocamentoVertical(const TItemPronto& item)
{
    if (!item.documento)
        return 0;
    const double sobra = item.ret.height() - item.documento->size().height();
    if (item.vertical & Qt::AlignVCenter)
        return sobra / 2;
    if (item.vertical & Qt::AlignBottom)
        return sobra;
    return 0;
}

} // namespace

TMontador::TMontador(const TRelatorio& relatorio) : m_relatorio(relatorio) {}

// ---- expression context

QVariant TMontador::Variavel(const QString& nome) const
{
    // The two built-in names are tested first, so they win over report variables of the same name.
    // NovaFolha appends the sheet before it builds the headers, so the count already includes the
    // sheet being filled.
    if (nome.compare(QLatin1String("Pagina"), Qt::CaseInsensitive) == 0)
        return int(m_doc.paginas.size());
    if (nome.compare(QLatin1String("TotalPaginas"), Qt::CaseInsensitive) == 0)
        return m_totalFolhas;
    if (!m_relatorio.ExisteVariavel(nome))
        throw ERelatorio(QStringLiteral("A variável \"%1\" não existe no relatório.").arg(nome));
    return m_relatorio.Variavel(nome);
}

const TConjuntoDados& TMontador::ConjuntoLigado(const QString& nome) const
{
    const TConjuntoDados* d = m_relatorio.Conjunto(nome);
    if (!d)
        throw ERelatorio(QStringLiteral("O conjunto de dados \"%1\" não está ligado ao relatório.").arg(nome));
    return *d;
}

// Reads the row that PercorreLinhas has set for this dataset, under the lower-case name both use
// as key. A dataset that has not been walked yet is read at row 0, which lets a title or header
// show a field.
QVariant TMontador::Campo(const QString& conjunto, const QString& campo) const
{
    const TConjuntoDados& d = ConjuntoLigado(conjunto);
    const int coluna = d.IndiceCampo(campo);
    if (coluna < 0)
        throw ERelatorio(QStringLiteral("O campo \"%1\" não existe no conjunto de dados \"%2\".").arg(campo, conjunto));
    const auto it = m_linhas.find(conjunto.toLower());
    return d.Valor(it == m_linhas.end() ? 0 : it->second, coluna);
}

QVariant TMontador::Funcao(const QString& nome, const QVariantList& argumentos) const
{
    const TFuncaoRelatorio* f = m_relatorio.Funcao(nome);
    if (!f)
        throw ERelatorio(QStringLiteral("A função \"%1\" não está registrada no relatório.").arg(nome));
    return (*f)(argumentos);
}

// Each expression text is compiled once and kept across rows and both passes. Use the returned
// reference at once, as callers do here: a later insert into the QHash may move its entries.
const TExpressao& TMontador::Expressao(const QString& texto) const
{
    auto it = m_expressoes.find(texto);
    if (it == m_expressoes.end())
        it = m_expressoes.insert(texto, TExpressao::Compila(texto));
    return *it;
}

// The condition is evaluated against the current rows, so the same component can show on one row
// and not on the next. It is not even compiled when the plain flag already hides the component.
bool TMontador::Visivel(const TComponenteRelatorio& c) const
{
    return c.Visivel() && (c.CondicaoVisivel().isEmpty() || Expressao(c.CondicaoVisivel()).Condicao(*this));
}

// ---- whole report

TDocumentoPronto TMontador::Monta()
{
    const TEventosProgresso& ev = m_relatorio.EventosProgresso();
    if (ev.inicio)
        ev.inicio();
    // The first pass counts the sheets for [TotalPaginas].
    for (int passo = 0; passo < 2; ++passo) {
        // Each pass starts from nothing, or the second would append its sheets to those of the
        // first. m_totalFolhas is kept on purpose: in a first call it reads 0 during pass one and
        // the counted total during pass two. The progress event fires in both passes.
        m_doc = {};
        m_linhas.clear();
        m_titulos = {};
        for (const auto& p : m_relatorio.Paginas())
            if (Visivel(*p))
                MontaPagina(*p);
        m_totalFolhas = int(m_doc.paginas.size());
    }
    if (ev.fim)
        ev.fim();
    return std::move(m_doc);
}

// m_pagina has to be set before NovaFolha, which takes size, margins, headers and footers from it.
// Each visible page therefore begins on a sheet of its own, and the closing FechaFolha gives the
// last one its footers.
void TMontador::MontaPagina(const TPagina& pagina)
{
    m_pagina = &pagina;
    NovaFolha();
    PercorreBandas(pagina.Bandas(), true, [this](const TBanda& b) { Coloca(MontaBanda(b)); });
    FechaFolha();
}

// Prints bands by type and then from top to bottom, whatever their order in the vector. The
// callback decides where a band goes, so sheets and subreports share this walk; folha tells them
// apart for headers, footers and repeated column titles.
void TMontador::PercorreBandas(const std::vector<std::unique_ptr<TBanda>>& bandas, bool folha, const TImprime& imprime)
{
    using T = TBanda::TTipoBanda;
    std::vector<const TBanda*> ordem;
    for (const auto& b : bandas)
        ordem.push_back(b.get());
    std::stable_sort(ordem.begin(), ordem.end(), [](const TBanda* a, const TBanda* b) { return a->Topo() < b->Topo(); });
    auto porTipo = [&](T tipo) {
        for (const TBanda* b : ordem)
            if (b->TipoBanda() == tipo && Visivel(*b))
                ImprimeComFilhas(*b, imprime);
    };
    // On a sheet the headers and footers belong to every sheet; inside a
    // subreport they simply open and close it.
    if (!folha)
        porTipo(T::Cabecalho);
    porTipo(T::Titulo);
    const TBanda* titulos = nullptr;  // column titles of the next Mestre band
    for (size_t i = 0; i < ordem.size(); ++i) {
        const TBanda* mestre = ordem[i];
        if (mestre->TipoBanda() == T::CabecalhoDados)
            titulos = mestre;
        if (mestre->TipoBanda() != T::Mestre && mestre->TipoBanda() != T::Detalhe)
            continue;
        // The exchange hands the titles to this master and forgets them, so a later master without
        // its own titles gets none. A detail with no master above it is walked like a master, but
        // without titles.
        const TBanda* cabecalho = mestre->TipoBanda() == T::Mestre ? std::exchange(titulos, nullptr) : nullptr;
        bool primeira = true;
        std::vector<const TBanda*> detalhes;
        if (mestre->TipoBanda() == T::Mestre)
            for (size_t j = i + 1; j < ordem.size() && ordem[j]->TipoBanda() != T::Mestre; ++j)
                if (ordem[j]->TipoBanda() == T::Detalhe) {
                    detalhes.push_back(ordem[j]);
                    // Moving i to the last detail taken keeps the outer loop from printing the
                    // details again on their own. Titles further down are still seen: with master,
                    // detail, titles, master at 0 to 3, i becomes 1 and the loop goes on to the
                    // titles at 2.
                    i = j;
                }
        PercorreLinhas(*mestre, [&] {
            if (!Visivel(*mestre))
                return;
            // The titles wait for the first visible row, so a dataset with no rows to print leaves
            // no lone titles. Their visibility is judged on that row only; NovaFolha repeats them
            // without asking again.
            if (std::exchange(primeira, false) && cabecalho && Visivel(*cabecalho)) {
                // On a sheet the titles go with the first row and come back
                // on every sheet the rows go on to.
                if (folha)
                    m_titulos = {cabecalho, true};
                else
                    imprime(*cabecalho);
            }
            ImprimeComFilhas(*mestre, imprime);
            for (const TBanda* d : detalhes)
                PercorreLinhas(*d, [&] {
                    if (Visivel(*d))
                        ImprimeComFilhas(*d, imprime);
                });
        });
        // The rows are finished, so a sheet opened later must not repeat these titles. A subreport
        // leaves m_titulos alone, because it is built while the titles of the outer rows may still
        // be in force.
        if (folha)
            m_titulos = {};
    }
    if (!folha)
        porTipo(T::Rodape);
}

// Callers have already tested the first band's visibility; each child is tested here. The chain
// stops at the first child that is hidden or not found, so that one's own children are not printed
// either.
void TMontador::ImprimeComFilhas(const TBanda& banda, const TImprime& imprime)
{
    imprime(banda);
    for (const TBanda* b = &banda; !b->BandaFilha().isEmpty();) {
        b = dynamic_cast<const TBanda*>(b->Pai()->Procura(b->BandaFilha()));
        if (!b || !Visivel(*b))
            return;
        imprime(*b);
    }
}

// A band with no dataset prints once. Otherwise the row is stored before the filter runs, because
// the filter reads its fields through Campo.
void TMontador::PercorreLinhas(const TBanda& banda, const std::function<void()>& porLinha)
{
    if (banda.Conjunto().isEmpty()) {
        porLinha();
        return;
    }
    const TConjuntoDados& d = ConjuntoLigado(banda.Conjunto());
    const QString chave = banda.Conjunto().toLower();
    const int anterior = m_linhas.count(chave) ? m_linhas[chave] : 0;
    for (int i = 0; i < d.Linhas(); ++i) {
        m_linhas[chave] = i;
        if (banda.Filtro().isEmpty() || Expressao(banda.Filtro()).Condicao(*this))
            porLinha();
    }
    // Gives back the row an outer loop over the same dataset was on, so a detail walking its
    // master's dataset does not change what the master reads next. With no outer loop the row
    // returns to 0.
    m_linhas[chave] = anterior;
}

// ---- bands and objects

QString TMontador::TextoMemo(const TMemo& m) const
{
    if (!m.UsaExpressoes())
        return m.Texto();
    QString r;
    for (const TTrechoMemo& t : textomemo::Trechos(m.Texto()))
        r += t.expressao ? textomemo::TextoDoValor(Expressao(t.texto).Avalia(*this), m.Formato()) : t.texto;
    return r;
}

// Items come back in the band's coordinates and altura carries the height the object needs, never
// less than designed. Most objects give one item; a subreport gives those of its bands, so
// MontaBanda handles a list.
QList<TItemPronto> TMontador::MontaObjeto(const TObjetoRelatorio& o, double& altura)
{
    TItemPronto item;
    item.nome = o.Nome();
    item.ret = o.Geometria();
    item.fundo = o.CorFundo();
    item.cor = o.Cor();
    item.espessura = o.Espessura();
    item.bordas = o.Bordas();
    altura = item.ret.height();
    const double largura = item.ret.width();
    switch (o.Tipo()) {
    case TComponenteRelatorio::TTipo::Memo: {
        const auto& m = static_cast<const TMemo&>(o);
        item.tipo = TItemPronto::TTipo::Texto;
        item.texto = TextoMemo(m);
        item.documento = NovoDocumento();
        QTextOption opcao(m.Alinhamento() & Qt::AlignHorizontal_Mask);
        opcao.setWrapMode(m.QuebraLinhas() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        item.documento->setDefaultTextOption(opcao);
        item.documento->setDefaultFont(SemLigaduras(fontesrelatorio::Resolve(m.Fonte())));
        item.documento->setPlainText(item.texto);
        // The width is fixed before the height is read, since the wrapping it causes decides how
        // many lines there are.
        item.documento->setTextWidth(largura);
        item.vertical = m.Alinhamento() & Qt::AlignVertical_Mask;
        item.corTexto = m.CorTexto();
        if (m.Estica())
            altura = std::max(altura, item.documento->size().height());
        break;
    }
    case TComponenteRelatorio::TTipo::TextoRico: {
        const auto& t = static_cast<const TTextoRico&>(o);
        // With no field the stored contents are used; otherwise the field is an expression whose
        // value supplies the bytes, evaluated anew for each row.
        const QByteArray dados = t.Campo().isEmpty() ? t.Conteudo() : Expressao(t.Campo()).Avalia(*this).toByteArray();
        item.tipo = TItemPronto::TTipo::TextoRico;
        item.documento = NovoDocumento();
        textorico::Carrega(dados, *item.documento);
        // Fonts are replaced after loading, when there are fragments to change, and before
        // measuring, because other faces can break the lines elsewhere.
        UsaFamiliasLevadas(*item.documento);
        QTextCursor tudo(item.documento.get());
        tudo.select(QTextCursor::Document);
        QTextCharFormat semLigaduras;
        semLigaduras.setFontStyleStrategy(QFont::PreferNoShaping);
        tudo.mergeCharFormat(semLigaduras);
        item.documento->setTextWidth(largura);
        item.texto = item.documento->toPlainText();
        if (t.Estica())
            altura = std::max(altura, item.documento->size().height());
        break;
    }
    case TComponenteRelatorio::TTipo::Figura: {
        const auto& f = static_cast<const TFigura&>(o);
        item.ajuste = f.Ajuste();
        if (f.Desenho()) {
            item.tipo = TItemPronto::TTipo::Desenho;
            // A drawing takes precedence over an image or field. The item gets its own QPicture,
            // so it does not point into the report's component.
            item.desenho = std::make_shared<QPicture>(*f.Desenho());
            item.tamanhoDesenho = f.TamanhoDesenho();
        } else {
            item.tipo = TItemPronto::TTipo::Imagem;
            item.imagem = f.Campo().isEmpty()
                              ? f.Imagem()
                              : QImage::fromData(Expressao(f.Campo()).Avalia(*this).toByteArray());
        }
        break;
    }
    case TComponenteRelatorio::TTipo::Forma:
        item.tipo = TItemPronto::TTipo::Forma;
        item.formato = static_cast<const TForma&>(o).Formato();
        break;
    case TComponenteRelatorio::TTipo::Linha:
        item.tipo = TItemPronto::TTipo::Linha;
        break;
    case TComponenteRelatorio::TTipo::SubRelatorio: {
        // Its bands stack inside its rectangle, which grows with them.
        QList<TItemPronto> itens;
        double y = 0;
        PercorreBandas(static_cast<const TSubRelatorio&>(o).Bandas(), false, [&](const TBanda& b) {
            const TBandaPronta bp = MontaBanda(b);
            for (TItemPronto i : bp.itens) {
                // Moves the item from its inner band to the outer one. In a subreport at y 30, an
                // item at 5 in the second band, after a first band 20 high, lands at 55.
                i.ret.translate(o.Geometria().x(), o.Geometria().y() + y);
                itens.append(i);
            }
            y += bp.altura;
        });
        // The designed height is the minimum. The list is returned without an item for the
        // subreport itself, so its own background and borders do not appear.
        altura = std::max(altura, y);
        return itens;
    }
    default:
        break;
    }
    item.ret.setHeight(altura);
    return {item};
}

// Builds the visible objects at their designed places, then moves down those below a grown object,
// and last lengthens those that follow the band. The last step needs the final band height, hence
// the separate loops.
TMontador::TBandaPronta TMontador::MontaBanda(const TBanda& banda)
{
    struct TMontado {
        QRectF original;
        double altura;
        bool acompanha;
        QList<TItemPronto> itens;
    };
    std::vector<TMontado> montados;
    for (const auto& o : banda.Objetos()) {
        if (!Visivel(*o))
            continue;
        // The height starts at 0 and is filled in by MontaObjeto. A subreport is kept from
        // following the band because its items belong to inner bands, and stretching each of them
        // would spoil their layout.
        TMontado m{o->Geometria(), 0, o->AcompanhaBanda() && o->Tipo() != TComponenteRelatorio::TTipo::SubRelatorio, {}};
        m.itens = MontaObjeto(*o, m.altura);
        montados.push_back(std::move(m));
    }
    // Whatever lies below an object that grew moves down with it, and
    // with whatever that object was moved by (taken from the top down);
    // the band grows by as much as its objects went down, keeping the
    // space below them, and at least down to the lowest of them.
    std::vector<size_t> deCimaParaBaixo(montados.size());
    for (size_t k = 0; k < montados.size(); ++k)
        deCimaParaBaixo[k] = k;
    std::stable_sort(deCimaParaBaixo.begin(), deCimaParaBaixo.end(), [&](size_t a, size_t b) {
        return montados[a].original.top() < montados[b].original.top();
    });
    std::vector<double> desce(montados.size(), 0);  // how far each one's bottom went down
    TBandaPronta pronta;
    pronta.altura = banda.Altura();
    double cresceu = 0;
    for (size_t n = 0; n < deCimaParaBaixo.size(); ++n) {
        TMontado& m = montados[deCimaParaBaixo[n]];
        double desloca = 0;
        for (size_t k = 0; k < n; ++k) {
            const size_t outro = deCimaParaBaixo[k];
            // Overlap is judged on the designed rectangles, with 0.01 to absorb rounding. Only
            // objects wholly above count, and the largest shift wins rather than the sum, so two
            // neighbours that both grew by 30 push what is below by 30.
            if (desce[outro] > 0 && montados[outro].original.bottom() <= m.original.top() + 0.01)
                desloca = std::max(desloca, desce[outro]);
        }
        for (TItemPronto& i : m.itens)
            i.ret.translate(0, desloca);
        // Adds the object's own growth to its shift, for those still lower. An object at 0, 20
        // high, that grows to 50 gives 30; one designed at 25 moves to 55, and if it grows by 10
        // itself it passes on 40.
        desce[deCimaParaBaixo[n]] = desloca + std::max(0.0, m.altura - m.original.height());
        // In a band that does not stretch the objects still move and grow, but the band keeps its
        // designed height.
        if (!banda.Estica())
            continue;
        cresceu = std::max(cresceu, desce[deCimaParaBaixo[n]]);
        for (const TItemPronto& i : m.itens)
            pronta.altura = std::max(pronta.altura, i.ret.bottom());
    }
    pronta.altura = std::max(pronta.altura, banda.Altura() + cresceu);
    for (TMontado& m : montados)
        for (TItemPronto& i : m.itens) {
            // Lowers the bottom by what the band gained: a box ending at 20 in a band that went
            // from 20 to 50 now ends at 50. The maximum keeps an object that already reaches lower
            // from shrinking.
            if (m.acompanha)
                i.ret.setBottom(std::max(i.ret.bottom(), m.original.bottom() + pronta.altura - banda.Altura()));
            pronta.itens.append(i);
        }
    return pronta;
}

// ---- sheets

void TMontador::NovaFolha()
{
    // Stops a report that keeps producing sheets before it adds one beyond the limit.
    if (int(m_doc.paginas.size()) >= kMaximoFolhas)
        throw ERelatorio(QStringLiteral("O relatório passou de %1 folhas.").arg(kMaximoFolhas));
    TPaginaPronta folha;
    folha.tamanhoMm = m_pagina->TamanhoMm();
    m_doc.paginas.push_back(folha);
    const QMarginsF& m = m_pagina->MargensMm();
    m_x0 = MmParaPx(m.left());
    m_y = MmParaPx(m.top());
    m_base = folha.TamanhoPx().height() - MmParaPx(m.bottom());
    // Footers are taken off before any content is placed, by their designed heights. A sheet 1000
    // high with a bottom margin of 50 and footers of 30 and 20 has its limit at 900.
    m_limite = m_base;
    for (const auto& b : m_pagina->Bandas())
        if (b->TipoBanda() == TBanda::TTipoBanda::Rodape && Visivel(*b))
            m_limite -= b->Altura();
    for (const auto& b : m_pagina->Bandas())
        if (b->TipoBanda() == TBanda::TTipoBanda::Cabecalho && Visivel(*b)) {
            const TBandaPronta bp = MontaBanda(*b);
            for (TItemPronto i : bp.itens) {
                i.ret.translate(m_x0, m_y);
                m_doc.paginas.back().itens.append(i);
            }
            m_y += bp.altura;
        }
    // The column titles of rows that go on from the sheet before.
    if (m_titulos.banda && !m_titulos.pendentes)
        ColocaItens(MontaBanda(*m_titulos.banda));
    m_topoCorpo = m_y;
    // Checked after headers and repeated titles, when the body's true height is known. The slicing
    // loop in Coloca counts on it: a sheet without room would let it open sheets and never
    // advance.
    if (m_limite - m_topoCorpo < 1)
        throw ERelatorio(QStringLiteral("Os cabeçalhos e rodapés da página \"%1\" não deixam espaço para o conteúdo.")
                             .arg(m_pagina->Nome()));
    const TEventosProgresso& ev = m_relatorio.EventosProgresso();
    if (ev.progresso)
        ev.progresso(int(m_doc.paginas.size()));
}

void TMontador::FechaFolha()
{
    double y = m_limite;
    for (const auto& b : m_pagina->Bandas())
        if (b->TipoBanda() == TBanda::TTipoBanda::Rodape && Visivel(*b)) {
            const TBandaPronta bp = MontaBanda(*b);
            for (TItemPronto i : bp.itens) {
                i.ret.translate(m_x0, y);
                m_doc.paginas.back().itens.append(i);
            }
            // Steps by the designed height, the same amount NovaFolha reserved, and not by the
            // built one.
            y += b->Altura();
        }
}

void TMontador::ColocaItens(const TBandaPronta& banda)
{
    for (TItemPronto i : banda.itens) {
        i.ret.translate(m_x0, m_y);
        m_doc.paginas.back().itens.append(i);
    }
    m_y += banda.altura;
}

// Places one built band at m_y, opening sheets as needed. m_limite and m_topoCorpo belong to the
// current sheet, and NovaFolha may change both along with m_y, so the fit is tested again after a
// break.
void TMontador::Coloca(const TBandaPronta& banda)
{
    // Column titles stay with the first row: both go to a fresh sheet when
    // they do not fit together here (the new sheet then prints them).
    double titulos = 0;
    std::optional<TBandaPronta> cabecalho;
    if (m_titulos.banda && m_titulos.pendentes) {
        // Cleared before a possible NovaFolha, which prints only titles that are no longer
        // pending. Otherwise the fresh sheet would lack them.
        m_titulos.pendentes = false;
        cabecalho = MontaBanda(*m_titulos.banda);
        titulos = cabecalho->altura;
    }
    // A band that fits on a fresh sheet moves there whole; a taller one
    // starts where the sheet is.
    const bool cabeEmFolha = banda.altura <= m_limite - m_topoCorpo - titulos + 0.01;
    // With a limit of 1000, the cursor at 800, titles of 30 and a band of 200, the end would be
    // 1030, so both move on. The last test keeps a sheet whose body is still empty from being left
    // behind; the 0.01 absorbs rounding in the sums.
    if (cabeEmFolha && m_y + titulos + banda.altura > m_limite + 0.01 && m_y > m_topoCorpo + 0.01) {
        FechaFolha();
        NovaFolha();
    } else if (cabecalho) {
        ColocaItens(*cabecalho);
    }
    if (m_y + banda.altura <= m_limite + 0.01) {
        ColocaItens(banda);
        return;
    }
    // Taller than a whole sheet: cut it in slices, each ending below a
    // whole line of the texts it crosses.
    double feito = 0;
    while (feito < banda.altura - 0.01) {
        const double espaco = m_limite - m_y;
        double corte = feito + espaco;
        if (corte < banda.altura) {
            for (const TItemPronto& i : banda.itens) {
                // Only a text that the cut goes through can raise it. Each later text is compared
                // with the cut as already raised by those before it.
                if (!i.documento || i.ret.top() >= corte || i.ret.bottom() <= corte)
                    continue;
                double ultimo = feito;
                const double origem = i.ret.top() + DeslocamentoVertical(i);
                for (double fim : FinsDeLinha(*i.documento))
                    if (origem + fim <= corte)
                        ultimo = std::max(ultimo, origem + fim);
                if (ultimo > feito + 1)
                    corte = std::min(corte, ultimo);
            }
        }
        corte = std::min(corte, banda.altura);
        const QRectF recorte(0, m_y, m_doc.paginas.back().TamanhoPx().width(), corte - feito);
        for (TItemPronto i : banda.itens) {
            // An item crossing the cut goes into both slices, each time whole, and the clip shows
            // only its part. For a slice starting at 882 placed at 100, an item at 800 is put at
            // 18 and shows from 100 down.
            if (i.ret.bottom() <= feito || i.ret.top() >= corte)
                continue;
            i.ret.translate(m_x0, m_y - feito);
            i.recorte = recorte;
            m_doc.paginas.back().itens.append(i);
        }
        m_y += corte - feito;
        feito = corte;
        // No new sheet after the last slice: m_y stays just below it, and the next band continues
        // there.
        if (feito < banda.altura - 0.01) {
            FechaFolha();
            NovaFolha();
        }
    }
}
