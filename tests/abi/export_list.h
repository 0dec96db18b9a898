/* The export table of the library: plain name, bytes of arguments (4 per
   argument slot, the N of the decorated name _name@N) and the ordinal of the
   plain name (its decorated twin has the next one). One list for the Linux
   symbol check, the Windows export-directory check and the call tables.
   Made by src/boundary/procedure_fronts.py from procedure_table.py. */
HYDRIX_EXPORT(complqh2o, 16, 1)
HYDRIX_EXPORT(compvph2o, 12, 3)
HYDRIX_EXPORT(dylqbrinehaas1970, 20, 5)
HYDRIX_EXPORT(dylqh2o, 28, 7)
HYDRIX_EXPORT(dyvph2o, 24, 9)
HYDRIX_EXPORT(enlqh2o, 28, 11)
HYDRIX_EXPORT(envph2o, 24, 13)
HYDRIX_EXPORT(saprbrinehaas1976, 12, 15)
HYDRIX_EXPORT(saprh2o, 16, 17)
HYDRIX_EXPORT(sateh2o, 20, 19)
HYDRIX_EXPORT(surftenh2o, 8, 21)
HYDRIX_EXPORT(vdilqh2o, 24, 23)
HYDRIX_EXPORT(vdivph2o, 24, 25)
HYDRIX_EXPORT(vkilqh2o, 16, 27)
HYDRIX_EXPORT(vkivph2o, 12, 29)
