/*
 * Manages the configuration's lists of profiles, users, protocols, periods and period types,
 * together with a few setters that mark the configuration as modified. Searches run over the lists
 * through Procura, and the three user searches turn to the database when the list has no match.
 * The Adiciona methods create an object, fill it and put it in its list; the Preenche methods hold
 * the filling for protocols, periods and period types. LiberaListas deletes the listed objects, at
 * the latest when the configuration is destroyed.
 */
#include "store/configuracao.h"

#include "store/entidades.h"
#include "store/perfil.h"
#include "store/periodo.h"
#include "store/periodoprotocolo.h"
#include "store/protocolo.h"
#include "store/solvira.h"
#include "store/tipoperiodo.h"
#include "store/usuario.h"

namespace {

// Returns the first match in list order, so of two equal entries the earlier one wins; null when
// nothing matches or the list is empty. T has to be the type the list really holds, since the
// caller alone chooses it.
template <typename T, typename Condicao>
T* Procura(const TColecaoDeObjetosPersistentes& lista, Condicao condicao)
{
    for (int i = 0; i < lista.PegaQuantidade(); ++i) {
        T* item = lista.Item<T>(i);
        if (condicao(item))
            return item;
    }
    return nullptr;
}

template <typename T>
T* ProcuraPorId(const TColecaoDeObjetosPersistentes& lista, int id)
{
    return Procura<T>(lista, [id](const T* item) { return item->PegaID() == id; });
}

// The name must match exactly, letter case and spaces included.
template <typename T>
T* ProcuraPorNome(const TColecaoDeObjetosPersistentes& lista, const QString& nome)
{
    return Procura<T>(lista, [&nome](const T* item) { return item->PegaNome() == nome; });
}

template <typename T>
void Libera(TColecaoDeObjetosPersistentes& lista)
{
    // Runs to PegaQuantidadeTotal, not to the PegaQuantidade where Procura stops, so that items
    // outside the searched range are deleted too. Esvazia comes last because the loop still needs
    // the pointers, and it leaves no deleted object in the list for a second release.
    for (int i = 0; i < lista.PegaQuantidadeTotal(); ++i)
        delete lista.Item<T>(i);
    lista.Esvazia();
}

} // namespace

// Null until pSolvira exists, so callers test the result.
TConfiguracao* ConfiguracaoAtual()
{
    return pSolvira ? pSolvira->PegaConfiguracao() : nullptr;
}

// The base receives this pointer before the class's own members are constructed: its constructor
// may store it but must not reach those members through it.
TConfiguracao::TConfiguracao() : TConfiguracaoPersistente(this) {}

TConfiguracao::~TConfiguracao()
{
    LiberaListas();
}

void TConfiguracao::LiberaListas()
{
    // Protocols first: their links point at periods of the library.
    Libera<TProtocoloMRPA>(Protocolos);
    // The same order holds for the rest: users go before the profiles they were given, periods
    // before their period types, so no object is left referring to a deleted one.
    Libera<TUsuario>(Usuarios);
    Libera<TPerfilDeUsuario>(Perfis);
    Libera<TPeriodo>(Periodos);
    Libera<TTipoPeriodo>(TiposPeriodos);
}

// ------------------------------------------------------- special setters

void TConfiguracao::AjustaVwkarai(bool v)
{
    m_vwkarai = v;
    // Set without comparing old and new, so assigning the same value also marks the configuration
    // as modified.
    AjustaEstado(Modificado);
}

void TConfiguracao::AjustaLogo(const QByteArray& bmp)
{
    m_logo = bmp;
    AjustaEstado(Modificado);
    // Besides the general state the logo has a flag of its own, which tells a new logo from other
    // changes. The two diary setters below mark the state alone.
    m_logoAlterado = true;
}

void TConfiguracao::AjustaDiarioMAPA(const QByteArray& diario)
{
    m_diarioMAPA = diario;
    AjustaEstado(Modificado);
}

void TConfiguracao::AjustaDiarioMRPA(const QByteArray& diario)
{
    m_diarioMRPA = diario;
    AjustaEstado(Modificado);
}

// ---------------------------------------------------------------- finders

TPerfilDeUsuario* TConfiguracao::PegaPerfilPorId(int id) const
{
    return ProcuraPorId<TPerfilDeUsuario>(Perfis, id);
}
TProtocoloMRPA* TConfiguracao::PegaProtocoloPorId(int id) const
{
    return ProcuraPorId<TProtocoloMRPA>(Protocolos, id);
}
TPeriodo* TConfiguracao::PegaPeriodoPorId(int id) const
{
    return ProcuraPorId<TPeriodo>(Periodos, id);
}
TTipoPeriodo* TConfiguracao::PegaTipoPeriodoPorId(int id) const
{
    return ProcuraPorId<TTipoPeriodo>(TiposPeriodos, id);
}

TProtocoloMRPA* TConfiguracao::PegaProtocoloPorNome(const QString& nome) const
{
    return ProcuraPorNome<TProtocoloMRPA>(Protocolos, nome);
}
TPeriodo* TConfiguracao::PegaPeriodoPorNome(const QString& nome) const
{
    return ProcuraPorNome<TPeriodo>(Periodos, nome);
}
TTipoPeriodo* TConfiguracao::PegaTipoPeriodoPorNome(const QString& nome) const
{
    return ProcuraPorNome<TTipoPeriodo>(TiposPeriodos, nome);
}

TUsuario* TConfiguracao::PegaUsuarioPorId(int id)
{
    // A negative id skips the list and goes straight to the database, so a listed user with a
    // negative id is not found by it here.
    if (id >= 0)
        if (TUsuario* u = ProcuraPorId<TUsuario>(Usuarios, id))
            return u;
    return PegaUsuarioDoBanco(QStringLiteral("ID"), QString::number(id));
}

// The list comes before the database, so a user changed in memory is returned with those changes
// and not as last stored.
TUsuario* TConfiguracao::PegaUsuarioPorNome(const QString& nome)
{
    if (TUsuario* u = ProcuraPorNome<TUsuario>(Usuarios, nome))
        return u;
    return PegaUsuarioDoBanco(QStringLiteral("NOME"), nome);
}

TUsuario* TConfiguracao::PegaUsuarioPorIdent(const QString& ident)
{
    // Apara is applied to the listed value alone, so the caller passes ident already in that form.
    // The database search receives it as given.
    if (TUsuario* u = Procura<TUsuario>(
            Usuarios, [&ident](const TUsuario* item) { return entidades::Apara(item->PegaIdent()) == ident; }))
        return u;
    return PegaUsuarioDoBanco(QStringLiteral("IDENT"), ident);
}

// -------------------------------------------------------- list operations

TPerfilDeUsuario* TConfiguracao::AdicionaPerfil(const QString& designacao, int privilegios)
{
    auto* perfil = new TPerfilDeUsuario;
    perfil->AjustaDesignacao(designacao);
    perfil->AjustaPrivilegios(privilegios);
    // The list now holds the object and Libera will delete it. The pointer returned here and by
    // the other Adiciona methods is for use, not for the caller to delete.
    Perfis.Adiciona(perfil);
    return perfil;
}

TUsuario* TConfiguracao::AdicionaUsuario(const QString& nome, const QString& crm, const QString& ident,
                                         const QString& senha, TPerfilDeUsuario* perfil, const QByteArray& assinatura)
{
    auto* usuario = new TUsuario;
    usuario->AjustaNome(nome);
    usuario->AjustaCRM(crm);
    usuario->AjustaIdent(ident);
    usuario->AjustaPerfil(perfil);
    usuario->AjustaAssinatura(assinatura);
    usuario->AjustaSenha(senha);
    Usuarios.Adiciona(usuario);
    return usuario;
}

TProtocoloMRPA* TConfiguracao::AdicionaProtocolo(const QString& nome, int tipoExame, int duracao, int tipoDuracao,
                                                 int duracaoDescarte, int tipoDuracaoDescarte, int gravador,
                                                 bool efetuarDesenco, bool unificarPeriodos,
                                                 const QString& observacoes)
{
    auto* protocolo = new TProtocoloMRPA;
    PreencheProtocolo(protocolo, nome, duracao, tipoDuracao, duracaoDescarte, tipoDuracaoDescarte, gravador,
                      efetuarDesenco, unificarPeriodos, observacoes);
    // PreencheProtocolo does not take the exam type, so it is set here, at creation. Refilling an
    // existing protocol leaves its type as it was.
    protocolo->AjustaTipo(tipoExame);
    Protocolos.Adiciona(protocolo);
    return protocolo;
}

// Overwrites each of the listed values, so a caller changing one passes the current values of the
// others. The pointer must not be null. The integers run duration, its type, discard duration, its
// type, recorder; a swap would compile. The result is 0 in every case and reports nothing.
int TConfiguracao::PreencheProtocolo(TProtocoloMRPA* protocolo, const QString& nome, int duracao, int tipoDuracao,
                                     int duracaoDescarte, int tipoDuracaoDescarte, int gravador, bool efetuarDesenco,
                                     bool unificarPeriodos, const QString& observacoes)
{
    protocolo->AjustaNome(nome);
    protocolo->AjustaDuracao(duracao);
    protocolo->AjustaTipoDuracao(tipoDuracao);
    protocolo->AjustaDuracaoDescarte(duracaoDescarte);
    protocolo->AjustaTipoDuracaoDescarte(tipoDuracaoDescarte);
    protocolo->AjustaGravador(gravador);
    protocolo->AjustaEfetuarDesenco(efetuarDesenco);
    protocolo->AjustaUnificarPeriodos(unificarPeriodos);
    protocolo->AjustaObservacoes(observacoes);
    return 0;
}

TPeriodo* TConfiguracao::AdicionaPeriodo(const QString& nome, TTipoPeriodo* tipo, const QString& horaInicial,
                                         const QString& horaFinal, int intervalo, bool bip)
{
    auto* periodo = new TPeriodo;
    // Filled before it enters the list, so a search cannot come upon a period without its name or
    // type.
    PreenchePeriodo(periodo, nome, tipo, horaInicial, horaFinal, intervalo, bip);
    Periodos.Adiciona(periodo);
    return periodo;
}

// Works on a new period and on one already listed. The hours are handed on as text exactly as
// received, with no check here of their format or order.
int TConfiguracao::PreenchePeriodo(TPeriodo* periodo, const QString& nome, TTipoPeriodo* tipo,
                                   const QString& horaInicial, const QString& horaFinal, int intervalo, bool bip)
{
    periodo->AjustaNome(nome);
    periodo->AjustaTipoPeriodo(tipo);
    periodo->AjustaHoraInicial(horaInicial);
    periodo->AjustaHoraFinal(horaFinal);
    periodo->AjustaIntervalo(intervalo);
    periodo->AjustaBip(bip);
    return 0;
}

TTipoPeriodo* TConfiguracao::AdicionaTipoPeriodo(const QString& nome, int tipo, const TLimites& limites)
{
    auto* tipoPeriodo = new TTipoPeriodo;
    PreencheTipoPeriodo(tipoPeriodo, nome, tipo, limites);
    TiposPeriodos.Adiciona(tipoPeriodo);
    return tipoPeriodo;
}

int TConfiguracao::PreencheTipoPeriodo(TTipoPeriodo* tipoPeriodo, const QString& nome, int tipo,
                                       const TLimites& limites)
{
    tipoPeriodo->AjustaNome(nome);
    // The limits are handed over as one block, so a caller changing a single limit passes the
    // complete set.
    tipoPeriodo->AjustaLimites(limites);
    tipoPeriodo->AjustaTipo(tipo);
    return 0;
}

// The result is true even when the profile was not in the list, so it does not tell whether
// something was removed. This holds for the other Remove methods too, and none of them deletes the
// object itself.
bool TConfiguracao::RemovePerfil(TPerfilDeUsuario* perfil)
{
    Perfis.Remove(perfil);
    return true;
}
bool TConfiguracao::RemoveUsuario(TUsuario* usuario)
{
    Usuarios.Remove(usuario);
    return true;
}
bool TConfiguracao::RemoveProtocolo(TProtocoloMRPA* protocolo)
{
    Protocolos.Remove(protocolo);
    return true;
}
bool TConfiguracao::RemovePeriodo(TPeriodo* periodo)
{
    // Protocols link to periods of this list and nothing here looks for such links, so the caller
    // settles them before removing a period.
    Periodos.Remove(periodo);
    return true;
}
bool TConfiguracao::RemoveTipoPeriodo(TTipoPeriodo* tipo)
{
    // Likewise, periods that still have this type are not looked up here.
    TiposPeriodos.Remove(tipo);
    return true;
}
