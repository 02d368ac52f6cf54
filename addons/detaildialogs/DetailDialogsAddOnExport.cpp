// The add-on's only export.

#include "DetailDialogsAddOn.h"

#include <corliss_export.h>

CORLISS_EXTERN_C IGenericEditorPluginInterface* corliss_tlm_factory()
{
    return new DetailDialogsAddOn;
}
