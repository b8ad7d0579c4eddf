object TestForm: TTestForm
  Left = 40
  Top = 50
  ClientWidth = 200
  ClientHeight = 60
  BorderStyle = bsDialog
  BorderIcons = []
  Caption = 'test'
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  OnShow = FormShow
  object Panel: TPanel
    Left = 10
    Top = 5
    Width = 180
    Height = 50
    BevelWidth = 2
    object Caption: TLabel
      Left = 4
      Top = 3
      Caption = 'It''s'#32'here'
      Font.Height = -13
      Font.Style = [fsBold]
    end
    object Button: TBitBtn
      Left = 100
      Top = 20
      Width = 44
      Height = 25
      Hint = 'Press'
      ShowHint = True
      TabOrder = 0
      OnClick = ButtonClick
    end
  end
  object Ticker: TTimer
    Enabled = False
    Interval = 20
    OnTimer = TickerTimer
  end
end
