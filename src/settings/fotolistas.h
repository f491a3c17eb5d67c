#pragma once
// A return point of the settings object's five lists (period types,
// periods, protocols with their periods, profiles, users): the editors that
// can be left without "&Ok" put the lists back as they were, in place.
// Objects held at the point keep their identity (pointers to them stay
// good) and get back their values, states and places; objects made since
// are freed, objects removed since come back.
#include <QList>
#include <memory>
#include <vector>

class TConfiguracao;
class TObjetoPersistente;

class TFotoListas {
public:
    explicit TFotoListas(TConfiguracao& configuracao);
    ~TFotoListas();
    TFotoListas(const TFotoListas&) = delete;
    TFotoListas& operator=(const TFotoListas&) = delete;

    // Takes a new return point (after a save).
    void Marca();
    // Back to the return point.
    void Restaura();

private:
    struct TLista {
        QList<TObjetoPersistente*> itens;
        int removidos = 0;
    };
    struct TDados;

    TConfiguracao& m_configuracao;
    std::unique_ptr<TDados> m_dados;
};
