#include "datamodule.h"

TpDataModule* pDataModule = nullptr;

TpDataModule::TpDataModule()
{
    if (!pDataModule)
        pDataModule = this;
}

TpDataModule::~TpDataModule()
{
    if (pDataModule == this)
        pDataModule = nullptr;
}
