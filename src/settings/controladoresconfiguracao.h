#pragma once
// Registers the settings and login controllers with the application
// context (made in their places when a context is made) and what the
// context's Inicializa runs: the settings load, then the login. Called once
// at start, before the context is made.
void RegistraControladoresConfiguracao();
