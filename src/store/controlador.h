#pragma once
// The controllers the application context creates and frees in a fixed
// order. Their classes live in higher libraries, so each of those libraries
// registers a factory for its controllers once at start; the context then
// makes them without knowing their types. Each controller publishes itself
// through its own global pointer.
#include <functional>
#include <memory>

class TControlador {
public:
    virtual ~TControlador() = default;
};

// The place of each controller; the context creates them in this order.
enum class TPapelControlador : int {
    Configuracao,
    Login,
    Usuarios,
    PacientesExames,
    Exame,
    Laudo,
    Relatorio,
};
inline constexpr int QuantidadeControladores = 7;

using TFabricaControlador = std::function<std::unique_ptr<TControlador>()>;

// Registers (or replaces) the factory of one place; an empty factory clears it.
void RegistraControlador(TPapelControlador papel, TFabricaControlador fabrica);
const TFabricaControlador& PegaFabricaControlador(TPapelControlador papel);

// What the context's Inicializa runs once the database is open: the settings
// load and the login, both owned by higher libraries. Answers whether a user
// logged in.
void RegistraInicioDeSessao(std::function<bool()> inicio);
const std::function<bool()>& PegaInicioDeSessao();
