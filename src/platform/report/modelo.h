#pragma once
// The template as objects the program drives by name: pages hold bands,
// bands hold objects (memo, rich text, picture, shape, line, subreport),
// a subreport holds bands again. Positions and sizes are screen pixels at
// 96 per inch; a band's Top only orders the bands of its page.
//
// Every component lists its settings as named properties (texts): the
// template file stores them as attributes and the designer edits them, so
// a setting is read and written in one place.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPicture>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

enum class TTipoPropriedade { Texto, Numero, Logico, Cor, Escolha, Expressao, Dados };

struct TPropriedade {
    TPropriedade(QString n, QString v, TTipoPropriedade t = TTipoPropriedade::Texto, QStringList e = {},
                 bool c = false)
        : nome(std::move(n)), valor(std::move(v)), tipo(t), escolhas(std::move(e)), conteudo(c) {}
    QString nome;
    QString valor;
    TTipoPropriedade tipo = TTipoPropriedade::Texto;
    QStringList escolhas;   // TTipoPropriedade::Escolha
    bool conteudo = false;  // kept as the element's content in the file
};

class TComponenteRelatorio {
public:
    enum class TTipo { Pagina, Banda, Memo, TextoRico, Figura, Forma, Linha, SubRelatorio };

    virtual ~TComponenteRelatorio() = default;
    virtual TTipo Tipo() const = 0;
    // Element name in the template file.
    virtual QString Elemento() const = 0;
    virtual std::unique_ptr<TComponenteRelatorio> Clona() const = 0;

    const QString& Nome() const { return m_nome; }
    void AjustaNome(const QString& nome) { m_nome = nome; }
    // Shown when the flag is on and the condition (if any) holds.
    bool Visivel() const { return m_visivel; }
    void AjustaVisivel(bool v) { m_visivel = v; }
    const QString& CondicaoVisivel() const { return m_condicao; }
    void AjustaCondicaoVisivel(const QString& c) { m_condicao = c; }

    TComponenteRelatorio* Pai() const { return m_pai; }
    virtual QList<TComponenteRelatorio*> Filhos() const { return {}; }
    // A descendant by name (letter case ignored), or null.
    TComponenteRelatorio* Procura(const QString& nome) const;

    virtual QList<TPropriedade> Propriedades() const;
    // False when the component has no such property; raises ERelatorio on
    // a value it cannot take.
    virtual bool AjustaPropriedade(const QString& nome, const QString& valor);
    // The expressions it carries (conditions, filters, memo texts' [...]),
    // checked when a template is loaded.
    virtual QStringList Expressoes() const;

protected:
    TComponenteRelatorio() = default;
    TComponenteRelatorio(const TComponenteRelatorio& o)
        : m_nome(o.m_nome), m_visivel(o.m_visivel), m_condicao(o.m_condicao) {}
    TComponenteRelatorio& operator=(const TComponenteRelatorio&) = delete;
    static void AdotaFilho(TComponenteRelatorio& pai, TComponenteRelatorio& filho) { filho.m_pai = &pai; }

private:
    QString m_nome;
    bool m_visivel = true;
    QString m_condicao;
    TComponenteRelatorio* m_pai = nullptr;
};

// An object placed in a band: geometry, fill, frame.
class TObjetoRelatorio : public TComponenteRelatorio {
public:
    enum Borda { Esquerda = 1, Topo = 2, Direita = 4, Base = 8, Todas = 15 };

    const QRectF& Geometria() const { return m_ret; }
    void AjustaGeometria(const QRectF& r) { m_ret = r; }
    void AjustaPosicao(double esquerda, double topo) { m_ret.moveTo(esquerda, topo); }
    void AjustaTamanho(double largura, double altura) { m_ret.setSize({largura, altura}); }
    // Fill of memos, shapes and pictures; invalid = none.
    const QColor& CorFundo() const { return m_fundo; }
    void AjustaCorFundo(const QColor& c) { m_fundo = c; }
    // Colour and width of frames, shape outlines and lines.
    const QColor& Cor() const { return m_cor; }
    void AjustaCor(const QColor& c) { m_cor = c; }
    double Espessura() const { return m_espessura; }
    void AjustaEspessura(double e) { m_espessura = e; }
    int Bordas() const { return m_bordas; }
    void AjustaBordas(int b) { m_bordas = b; }
    // The bottom follows the band's bottom when the band grows (the cells
    // of a table row keep one height when one of them wraps).
    bool AcompanhaBanda() const { return m_acompanhaBanda; }
    void AjustaAcompanhaBanda(bool a) { m_acompanhaBanda = a; }

    QList<TPropriedade> Propriedades() const override;
    bool AjustaPropriedade(const QString& nome, const QString& valor) override;

private:
    QRectF m_ret{0, 0, 100, 20};
    QColor m_fundo;
    QColor m_cor = Qt::black;
    double m_espessura = 1;
    int m_bordas = 0;
    bool m_acompanhaBanda = false;
};

// Text with [expression] parts; the font, colour and alignment are the
// whole memo's.
class TMemo : public TObjetoRelatorio {
public:
    TMemo();
    TTipo Tipo() const override { return TTipo::Memo; }
    QString Elemento() const override { return QStringLiteral("memo"); }
    std::unique_ptr<TComponenteRelatorio> Clona() const override { return std::make_unique<TMemo>(*this); }

    const QString& Texto() const { return m_texto; }
    void AjustaTexto(const QString& t) { m_texto = t; }
    const QFont& Fonte() const { return m_fonte; }
    void AjustaFonte(const QFont& f) { m_fonte = f; }
    const QColor& CorTexto() const { return m_corTexto; }
    void AjustaCorTexto(const QColor& c) { m_corTexto = c; }
    Qt::Alignment Alinhamento() const { return m_alinhamento; }
    void AjustaAlinhamento(Qt::Alignment a) { m_alinhamento = a; }
    bool QuebraLinhas() const { return m_quebra; }
    bool Estica() const { return m_esticar; }
    void AjustaEstica(bool e) { m_esticar = e; }
    // Off for texts the program fills with free text (notes...), so that a
    // "[" typed by a user is printed as it is.
    bool UsaExpressoes() const { return m_expressoes; }
    void AjustaUsaExpressoes(bool e) { m_expressoes = e; }
    // Display format of the values: a date-time format ("dd/MM/yyyy") for
    // dates, a number mask ("0.00") for numbers; empty = default.
    const QString& Formato() const { return m_formato; }

    QList<TPropriedade> Propriedades() const override;
    bool AjustaPropriedade(const QString& nome, const QString& valor) override;
    QStringList Expressoes() const override;

private:
    QString m_texto;
    QFont m_fonte;
    QColor m_corTexto = Qt::black;
    Qt::Alignment m_alinhamento = Qt::AlignLeft | Qt::AlignTop;
    bool m_quebra = true;
    bool m_esticar = false;
    bool m_expressoes = true;
    QString m_formato;
};

// Rich text kept as the bytes of its file form (RTF), or read from a
// dataset field given by the expression Campo().
class TTextoRico : public TObjetoRelatorio {
public:
    TTipo Tipo() const override { return TTipo::TextoRico; }
    QString Elemento() const override { return QStringLiteral("textorico"); }
    std::unique_ptr<TComponenteRelatorio> Clona() const override { return std::make_unique<TTextoRico>(*this); }

    const QByteArray& Conteudo() const { return m_conteudo; }
    void AjustaConteudo(const QByteArray& c) { m_conteudo = c; }
    const QString& Campo() const { return m_campo; }
    // Detaches the object from its dataset field.
    void AjustaCampo(const QString& c) { m_campo = c; }
    bool Estica() const { return m_esticar; }

    QList<TPropriedade> Propriedades() const override;
    bool AjustaPropriedade(const QString& nome, const QString& valor) override;
    QStringList Expressoes() const override;

private:
    QByteArray m_conteudo;
    QString m_campo;
    bool m_esticar = true;
};

// A picture: an image (kept in the file as PNG), a drawing the program
// records (charts, vector in PDF output), or image bytes read from a
// dataset field.
class TFigura : public TObjetoRelatorio {
public:
    enum class TAjuste { Esticar, Proporcional, Centro };

    TTipo Tipo() const override { return TTipo::Figura; }
    QString Elemento() const override { return QStringLiteral("figura"); }
    std::unique_ptr<TComponenteRelatorio> Clona() const override { return std::make_unique<TFigura>(*this); }

    const QImage& Imagem() const { return m_imagem; }
    void AjustaImagem(const QImage& i) { m_imagem = i; m_desenho.reset(); }
    // 'tamanho' is the canvas the drawing was recorded on; it is scaled
    // to the picture's size.
    void AjustaDesenho(const QPicture& p, const QSizeF& tamanho);
    const std::optional<QPicture>& Desenho() const { return m_desenho; }
    const QSizeF& TamanhoDesenho() const { return m_tamanhoDesenho; }
    const QString& Campo() const { return m_campo; }
    TAjuste Ajuste() const { return m_ajuste; }

    QList<TPropriedade> Propriedades() const override;
    bool AjustaPropriedade(const QString& nome, const QString& valor) override;
    QStringList Expressoes() const override;

private:
    QImage m_imagem;
    std::optional<QPicture> m_desenho;
    QSizeF m_tamanhoDesenho;
    QString m_campo;
    TAjuste m_ajuste = TAjuste::Proporcional;
};

class TForma : public TObjetoRelatorio {
public:
    enum class TFormato { Retangulo, RetanguloArredondado, Elipse };

    TTipo Tipo() const override { return TTipo::Forma; }
    QString Elemento() const override { return QStringLiteral("forma"); }
    std::unique_ptr<TComponenteRelatorio> Clona() const override { return std::make_unique<TForma>(*this); }
    TFormato Formato() const { return m_formato; }

    QList<TPropriedade> Propriedades() const override;
    bool AjustaPropriedade(const QString& nome, const QString& valor) override;

private:
    TFormato m_formato = TFormato::Retangulo;
};

// A line from the top-left to the bottom-right corner of its rectangle
// (height 0: horizontal; width 0: vertical).
class TLinha : public TObjetoRelatorio {
public:
    TTipo Tipo() const override { return TTipo::Linha; }
    QString Elemento() const override { return QStringLiteral("linha"); }
    std::unique_ptr<TComponenteRelatorio> Clona() const override { return std::make_unique<TLinha>(*this); }
};

class TBanda;

// Bands printed inside a rectangle of another band; it grows with them.
class TSubRelatorio : public TObjetoRelatorio {
public:
    TSubRelatorio() = default;
    TSubRelatorio(const TSubRelatorio& o);
    ~TSubRelatorio() override;
    TTipo Tipo() const override { return TTipo::SubRelatorio; }
    QString Elemento() const override { return QStringLiteral("subrelatorio"); }
    std::unique_ptr<TComponenteRelatorio> Clona() const override { return std::make_unique<TSubRelatorio>(*this); }

    const std::vector<std::unique_ptr<TBanda>>& Bandas() const { return m_bandas; }
    TBanda* AcrescentaBanda(std::unique_ptr<TBanda> b);
    QList<TComponenteRelatorio*> Filhos() const override;

private:
    std::vector<std::unique_ptr<TBanda>> m_bandas;
};

class TBanda : public TComponenteRelatorio {
public:
    // Titulo: once, at the start of its page set; Cabecalho / Rodape: top
    // and bottom of every sheet; Mestre: once per row of its dataset (once
    // when it has none); Detalhe: once per row of its dataset for each row
    // of the Mestre band before it; Filho: after the band naming it;
    // CabecalhoDados: the column titles of the next Mestre band, before its
    // first row and again at the top of every further sheet its rows (and
    // their details) continue on; not printed when no row is.
    enum class TTipoBanda { Titulo, Cabecalho, Mestre, Detalhe, Rodape, Filho, CabecalhoDados };

    TBanda() = default;
    TBanda(const TBanda& o);
    ~TBanda() override;
    TTipo Tipo() const override { return TTipo::Banda; }
    QString Elemento() const override { return QStringLiteral("banda"); }
    std::unique_ptr<TComponenteRelatorio> Clona() const override { return std::make_unique<TBanda>(*this); }

    TTipoBanda TipoBanda() const { return m_tipo; }
    void AjustaTipoBanda(TTipoBanda t) { m_tipo = t; }
    double Topo() const { return m_topo; }
    void AjustaTopo(double t) { m_topo = t; }
    double Altura() const { return m_altura; }
    void AjustaAltura(double a) { m_altura = a; }
    bool Estica() const { return m_esticar; }
    const QString& Conjunto() const { return m_conjunto; }
    void AjustaConjunto(const QString& c) { m_conjunto = c; }
    // Condition a row must meet to be printed.
    const QString& Filtro() const { return m_filtro; }
    void AjustaFiltro(const QString& f) { m_filtro = f; }
    const QString& BandaFilha() const { return m_filho; }
    void AjustaBandaFilha(const QString& f) { m_filho = f; }

    const std::vector<std::unique_ptr<TObjetoRelatorio>>& Objetos() const { return m_objetos; }
    TObjetoRelatorio* AcrescentaObjeto(std::unique_ptr<TObjetoRelatorio> o);
    QList<TComponenteRelatorio*> Filhos() const override;

    QList<TPropriedade> Propriedades() const override;
    bool AjustaPropriedade(const QString& nome, const QString& valor) override;
    QStringList Expressoes() const override;

private:
    TTipoBanda m_tipo = TTipoBanda::Mestre;
    double m_topo = 0;
    double m_altura = 20;
    bool m_esticar = true;
    QString m_conjunto, m_filtro, m_filho;
    std::vector<std::unique_ptr<TObjetoRelatorio>> m_objetos;
};

class TPagina : public TComponenteRelatorio {
public:
    TPagina() = default;
    TPagina(const TPagina& o);
    ~TPagina() override;
    TTipo Tipo() const override { return TTipo::Pagina; }
    QString Elemento() const override { return QStringLiteral("pagina"); }
    std::unique_ptr<TComponenteRelatorio> Clona() const override { return std::make_unique<TPagina>(*this); }

    QPageSize::PageSizeId Papel() const { return m_papel; }
    void AjustaPapel(QPageSize::PageSizeId p) { m_papel = p; }
    QPageLayout::Orientation Orientacao() const { return m_orientacao; }
    // Sheet size in millimetres, orientation applied.
    QSizeF TamanhoMm() const;
    // Margins in millimetres (left, top, right, bottom).
    const QMarginsF& MargensMm() const { return m_margens; }
    void AjustaMargensMm(const QMarginsF& m) { m_margens = m; }

    const std::vector<std::unique_ptr<TBanda>>& Bandas() const { return m_bandas; }
    TBanda* AcrescentaBanda(std::unique_ptr<TBanda> b);
    QList<TComponenteRelatorio*> Filhos() const override;

    QList<TPropriedade> Propriedades() const override;
    bool AjustaPropriedade(const QString& nome, const QString& valor) override;

private:
    QPageSize::PageSizeId m_papel = QPageSize::A4;
    QPageLayout::Orientation m_orientacao = QPageLayout::Portrait;
    QMarginsF m_margens{10, 10, 10, 10};
    std::vector<std::unique_ptr<TBanda>> m_bandas;
};

// Millimetres and report pixels (96 per inch).
inline double MmParaPx(double mm) { return mm * 96.0 / 25.4; }
inline double PxParaMm(double px) { return px * 25.4 / 96.0; }
