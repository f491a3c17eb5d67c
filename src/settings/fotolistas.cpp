/*
 * Marca records a return point and Restaura writes it back into the same objects, so their
 * addresses do not change. For each list the point holds the item pointers in order, the count of
 * removed items and the values. Types, periods, profiles and users are kept as whole copies, while
 * a protocol is kept field by field with copies of its links. The constructor calls Marca, so a
 * point exists before Restaura can run.
 */
#include "settings/fotolistas.h"

#include "store/configuracao.h"
#include "store/perfil.h"
#include "store/periodo.h"
#include "store/periodoprotocolo.h"
#include "store/protocolo.h"
#include "store/tipoperiodo.h"
#include "store/usuario.h"

namespace {

// Values of one object, kept as a copy of the object itself: a copy keeps
// the persistence base's pointer back to the original, so assigning it
// back restores fields, identifier, state and removal mark together.
template <class T>
struct TCopias {
    // Each pair joins the live object, which is not owned here, to its owned copy.
    std::vector<std::pair<T*, std::unique_ptr<T>>> itens;

    void Tira(const TColecaoDeObjetosPersistentes& lista)
    {
        itens.clear();
        for (TObjetoPersistente* o : lista.PegaItens()) {
            // The cast is unchecked: the list must hold only objects of type T.
            T* objeto = static_cast<T*>(o);
            itens.emplace_back(objeto, std::make_unique<T>(*objeto));
        }
    }
    void Devolve() const
    {
        // Assigns into the original object, so each one must still be alive when this runs.
        for (const auto& [objeto, copia] : itens)
            *objeto = *copia;
    }
};

struct TProtocoloCopiado {
    TProtocoloMRPA* protocolo = nullptr;
    // Holds only the base part of the protocol, sliced off by the assignment in Marca.
    TObjetoPersistente base;
    QString nome, observacoes;
    int duracao = 0, tipoDuracao = 0, descarte = 0, tipoDescarte = 0, gravador = 0, tipo = 0;
    bool desenco = false, unificar = false;
    QList<TObjetoPersistente*> ligacoes;
    int ligacoesRemovidas = 0;
    TPeriodoProtocolo* atual = nullptr;
    TCopias<TPeriodoProtocolo> valoresLigacoes;
};

// Frees the items of the list now that the return point does not hold.
template <class T>
void LiberaNovos(const TColecaoDeObjetosPersistentes& lista, const QList<TObjetoPersistente*>& mantidos)
{
    // Items are compared by address: with A and B kept and A, B, C listed, only C is deleted. The
    // list still holds the freed pointers afterwards, so its own Restaura must follow at once.
    for (TObjetoPersistente* o : lista.PegaItens())
        if (!mantidos.contains(o))
            delete static_cast<T*>(o);
}

} // namespace

struct TFotoListas::TDados {
    TLista tipos, periodos, protocolos, perfis, usuarios;
    TCopias<TTipoPeriodo> valoresTipos;
    TCopias<TPeriodo> valoresPeriodos;
    TCopias<TPerfilDeUsuario> valoresPerfis;
    TCopias<TUsuario> valoresUsuarios;
    std::vector<TProtocoloCopiado> valoresProtocolos;
};

namespace {
void Tira(const TColecaoDeObjetosPersistentes& lista, QList<TObjetoPersistente*>& itens, int& removidos)
{
    itens = lista.PegaItens();
    removidos = lista.PegaQuantidadeRemovidos();
}
} // namespace

TFotoListas::TFotoListas(TConfiguracao& configuracao) : m_configuracao(configuracao)
{
    Marca();
}

// Defined here because the unique_ptr needs the complete TDados to delete it.
TFotoListas::~TFotoListas() = default;

void TFotoListas::Marca()
{
    // The new point is built aside and replaces m_dados only at the end, so an exception on the
    // way leaves the earlier one in force.
    auto d = std::make_unique<TDados>();
    TConfiguracao& c = m_configuracao;
    Tira(c.TiposPeriodos, d->tipos.itens, d->tipos.removidos);
    Tira(c.Periodos, d->periodos.itens, d->periodos.removidos);
    Tira(c.Protocolos, d->protocolos.itens, d->protocolos.removidos);
    Tira(c.Perfis, d->perfis.itens, d->perfis.removidos);
    Tira(c.Usuarios, d->usuarios.itens, d->usuarios.removidos);
    d->valoresTipos.Tira(c.TiposPeriodos);
    d->valoresPeriodos.Tira(c.Periodos);
    d->valoresPerfis.Tira(c.Perfis);
    d->valoresUsuarios.Tira(c.Usuarios);
    for (TObjetoPersistente* o : d->protocolos.itens) {
        auto* p = static_cast<TProtocoloMRPA*>(o);
        TProtocoloCopiado pc;
        pc.protocolo = p;
        pc.base = *p;
        pc.nome = p->PegaNome();
        pc.observacoes = p->PegaObservacoes();
        pc.duracao = p->PegaDuracao();
        pc.tipoDuracao = p->PegaTipoDuracao();
        pc.descarte = p->PegaDuracaoDescarte();
        pc.tipoDescarte = p->PegaTipoDuracaoDescarte();
        pc.gravador = p->PegaGravador();
        pc.tipo = p->PegaTipo();
        pc.desenco = p->PegaEfetuarDesenco();
        pc.unificar = p->PegaUnificarPeriodos();
        pc.ligacoes = p->PegaPeriodos().PegaItens();
        pc.ligacoesRemovidas = p->PegaPeriodos().PegaQuantidadeRemovidos();
        pc.atual = p->PegaPeriodoAtual();
        pc.valoresLigacoes.Tira(p->PegaPeriodos());
        // Moved because the unique_ptr copies inside make the record move-only.
        d->valoresProtocolos.push_back(std::move(pc));
    }
    m_dados = std::move(d);
}

void TFotoListas::Restaura()
{
    TConfiguracao& c = m_configuracao;
    // The point is read but not used up, so Restaura can return to the same one again.
    TDados& d = *m_dados;
    // Protocols first: a link made since may point at a period made since.
    LiberaNovos<TProtocoloMRPA>(c.Protocolos, d.protocolos.itens);
    c.Protocolos.Restaura(d.protocolos.itens, d.protocolos.removidos);
    for (TProtocoloCopiado& pc : d.valoresProtocolos) {
        TProtocoloMRPA* p = pc.protocolo;
        c.PreencheProtocolo(p, pc.nome, pc.duracao, pc.tipoDuracao, pc.descarte, pc.tipoDescarte, pc.gravador,
                            pc.desenco, pc.unificar, pc.observacoes);
        p->AjustaTipo(pc.tipo);
        // The links go back into the protocol first, and then their values are assigned.
        p->RestauraPeriodos(pc.ligacoes, pc.ligacoesRemovidas, pc.atual);
        pc.valoresLigacoes.Devolve();
        // Done last, so that the saved base replaces whatever the calls above left in it.
        static_cast<TObjetoPersistente&>(*p) = pc.base;
    }
    LiberaNovos<TUsuario>(c.Usuarios, d.usuarios.itens);
    c.Usuarios.Restaura(d.usuarios.itens, d.usuarios.removidos);
    d.valoresUsuarios.Devolve();
    LiberaNovos<TPerfilDeUsuario>(c.Perfis, d.perfis.itens);
    c.Perfis.Restaura(d.perfis.itens, d.perfis.removidos);
    d.valoresPerfis.Devolve();
    LiberaNovos<TPeriodo>(c.Periodos, d.periodos.itens);
    c.Periodos.Restaura(d.periodos.itens, d.periodos.removidos);
    d.valoresPeriodos.Devolve();
    LiberaNovos<TTipoPeriodo>(c.TiposPeriodos, d.tipos.itens);
    c.TiposPeriodos.Restaura(d.tipos.itens, d.tipos.removidos);
    d.valoresTipos.Devolve();
}
